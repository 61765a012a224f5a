/*
 * Implements the lenient section readers: predicates over a field's type and dataSource, the names
 * derived from a section, and scans over its field list. is_dynamic_lookup narrows is_api_select,
 * and detail_lookup_fields keeps the api selects that are not dynamic.
 */
#include "generators/detail_fields.h"

#include "core/escaping.h"
#include "core/text_case.h"

namespace mivora {

namespace detail_section {

std::int64_t decimal_places(const JsonValue& field) { return integer_member(field, "decimalPlaces").value_or(0); }

bool is_api_select(const JsonValue& field) {
  return text_member_is(field, "type", "select") && text_member_is(member_or_null(field, "dataSource"), "type", "api");
}

bool is_dynamic_lookup(const JsonValue& field) {
  return is_api_select(field) && text_member_is(member_or_null(field, "dataSource"), "lookupMode", "dynamic");
}

std::string_view dynamic_display_key(const JsonValue& field) {
  const std::span<const JsonValue> select = array_member(member_or_null(field, "dataSource"), "select");
  if (select.size() < 2) return {};
  // The view points into the field's own string, so it stays valid only while that JsonValue
  // lives.
  const std::string* key = select[1].get_string();
  return key ? std::string_view(*key) : std::string_view();
}

SectionNames section_names(const JsonValue& detail) {
  SectionNames names;
  const std::string_view id = text_member(detail, "detailId");
  names.pascal = snake_to_pascal(id);
  names.camel = snake_to_camel(id);
  names.kebab = snake_to_kebab(id);
  const std::size_t dash = names.kebab.find('-');
  // Only the first dash counts: "order_items" gives drawer "items", "sales_order_items" gives
  // "order-items", and an id without an underscore keeps the whole kebab name.
  names.drawer = dash == std::string::npos ? names.kebab : names.kebab.substr(dash + 1);
  names.title = std::string(text_member(detail, "detailTitle", id));
  names.primary_key = std::string(text_member(detail, "primaryKey"));
  return names;
}

}  // namespace detail_section

using namespace detail_section;

std::int64_t field_decimal_places(std::span<const JsonValue> fields, std::string_view name) {
  for (const JsonValue& field : fields) {
    // Non-object entries are skipped rather than compared, so they never count as the first match.
    if (!field.is_object()) continue;
    if (text_member_is(field, "name", name)) return decimal_places(field);
  }
  return 0;
}

void add_width_style(std::string& out, const JsonValue& field) {
  const std::string_view width = text_member(field, "width");
  if (width.empty()) return;
  out += " style=\"width:";
  // Escaping keeps a quote in the payload width from ending the style attribute.
  append_html_escaped(out, width);
  out += '"';
}

std::string width_style_attr(const JsonValue& field) {
  std::string out;
  add_width_style(out, field);
  return out;
}

std::vector<const JsonValue*> detail_lookup_fields(std::span<const JsonValue> fields) {
  std::vector<const JsonValue*> out;
  for (const JsonValue& field : fields) {
    // The pointers refer to elements of the caller's span and are valid only while that field
    // array lives.
    if (field.is_object() && is_api_select(field) && !is_dynamic_lookup(field)) out.push_back(&field);
  }
  return out;
}

}  // namespace mivora
