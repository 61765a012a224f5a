#pragma once

// How the form generators read a field object of a page. Keys are matched exactly; a member
// of an unexpected JSON type counts as absent, and a field that is not an object has no keys,
// so every generator draws something sensible from any payload the validator let through.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "json/json_members.h"
#include "json/json_value.h"

namespace mivora {

// The id every control, group, error holder and script uses for a field: the `name` with
// every "_" made "-", empty without a string name. Never escaped: names are identifier names
// (`validate` refuses any other).
std::string field_element_id(const JsonValue& field);
void append_field_element_id(std::string& out, const JsonValue& field);

// Helpers of the form generators, apart so they do not clash with other modules' readers.
namespace form_support {

// The member, or json_null() when absent or when `object` is not an object.
const JsonValue& member_of(const JsonValue& object, std::string_view key);

// The member when it is a string, else the empty text.
std::string member_text(const JsonValue& object, std::string_view key);
// The member when it is a non-empty string.
std::optional<std::string> non_empty_string_member(const JsonValue& object, std::string_view key);

// The member is there and is not JSON null.
bool present_not_null(const JsonValue& object, std::string_view key);
// The member as a control shows it (json_display_text: texts as they are, other values as
// JSON); the empty text when absent.
std::string display_of(const JsonValue& object, std::string_view key);
// display_of made safe as an HTML attribute value (html_escape).
std::string attribute_of(const JsonValue& object, std::string_view key);

// The member is the JSON boolean true (a truthy string or number does not count).
bool member_is_true(const JsonValue& object, std::string_view key);

// A JSON integer member (no fraction or exponent) that fits a signed 64-bit integer.
std::optional<std::int64_t> int64_member(const JsonValue& object, std::string_view key);
// A JSON integer member greater than zero, written in decimal.
std::optional<std::string> positive_integer_text(const JsonValue& object, std::string_view key);

// The `type` string, "text" when absent (or not a string).
std::string_view field_type(const JsonValue& field);
// `type` equals the given text exactly. Unlike field_type, an absent `type` matches nothing,
// not "text".
bool type_is(const JsonValue& field, std::string_view type);
// `editorMode` equals the given mode exactly.
bool has_editor_mode(const JsonValue& field, std::string_view mode);

// A field as its form control draws it: the element id (field_element_id) and whether it is
// read-only (its own `readonly` is true, or its `editorMode` is "readonly").
struct ControlField {
  const JsonValue& field;
  std::string_view id;
  bool readonly;
};

// The captions a checkbox switch shows for its two states ("Active" and "Inactive" unless
// `checkboxText` names its own).
struct CheckboxCaptions {
  std::string_view checked;
  std::string_view unchecked;
};
CheckboxCaptions checkbox_captions(const JsonValue& field);

// `defaultValue` is an object whose `source` is "idgen": the identifier service fills it.
bool has_idgen_default(const JsonValue& field);

// `dataSource` is an object whose `type` is exactly the given text ("api", "static").
bool has_data_source_type(const JsonValue& field, std::string_view type);

// The page's `fields` when it is an array, else no fields.
std::span<const JsonValue> page_fields(const JsonValue& page);

}  // namespace form_support
}  // namespace mivora
