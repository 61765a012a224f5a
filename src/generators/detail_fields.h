#pragma once

// Reading one master-detail section (an element of a page's `details`) and its fields, the
// way the section markup, the section script and the lookup start-up calls all read them.
// Every reader is lenient: a missing member, or one of the wrong JSON type, reads as its
// default, because the payload validator has already rejected what generation cannot use.

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "json/json_members.h"
#include "json/json_value.h"

namespace mivora {

// The decimal places of the first field whose `name` equals `name` exactly; 0 when none
// matches. The first match decides even when it has no usable `decimalPlaces`.
std::int64_t field_decimal_places(std::span<const JsonValue> fields, std::string_view name);

// ` style="width:{width}"` (leading blank, width HTML-escaped) when the field's `width` is
// a non-empty text, else nothing. Header cells and row cells of a column share it.
void add_width_style(std::string& out, const JsonValue& field);
std::string width_style_attr(const JsonValue& field);

// The static lookup fields: selects fed by the back end (`dataSource.type` "api") whose
// `lookupMode` is anything but "dynamic". Their options are fetched once at page start.
std::vector<const JsonValue*> detail_lookup_fields(std::span<const JsonValue> fields);

namespace detail_section {

// `decimalPlaces` read as a signed 64-bit integer: signed integers as they are, unsigned
// ones when they fit (else 0), anything else 0.
std::int64_t decimal_places(const JsonValue& field);

// `type` "select" with `dataSource.type` "api".
bool is_api_select(const JsonValue& field);
// An api select whose `dataSource.lookupMode` is "dynamic": searched through Select2 AJAX.
bool is_dynamic_lookup(const JsonValue& field);
// The row key that keeps a dynamic lookup's shown text: the second entry of
// `dataSource.select` when that array has one and it is a text; empty otherwise.
std::string_view dynamic_display_key(const JsonValue& field);

// Names derived once per section.
struct SectionNames {
  std::string pascal;  // function names: renderOrderItemsTable
  std::string camel;   // state variables: orderItemsItems
  std::string kebab;   // element ids: order-items-body
  std::string drawer;  // drawer id part: kt_items_drawer
  std::string title;   // detailTitle, else detailId
  std::string primary_key;
};
SectionNames section_names(const JsonValue& detail);

}  // namespace detail_section
}  // namespace mivora
