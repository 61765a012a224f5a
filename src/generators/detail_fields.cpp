#include "generators/detail_fields.h"

#include "core/text_case.h"
#include "generators/escaping.h"

namespace mivora {

namespace detail_section {

std::string_view text_of(const JsonValue& object, std::string_view key) {
  const JsonValue* v = object.get(key);
  const std::string* s = v ? v->get_string() : nullptr;
  return s ? std::string_view(*s) : std::string_view();
}

bool truthy(const JsonValue& object, std::string_view key) {
  const JsonValue* v = object.get(key);
  return v && is_truthy(*v);
}

const JsonArray& array_of(const JsonValue& object, std::string_view key) {
  static const JsonArray empty;
  const JsonValue* v = object.get(key);
  const JsonArray* a = v ? v->get_array() : nullptr;
  return a ? *a : empty;
}

std::int64_t decimal_places(const JsonValue& field) {
  const JsonValue* v = field.get("decimalPlaces");
  if (!v || !v->is_integer()) return 0;
  std::int64_t n = 0;
  return v->fits_int64(&n) ? n : 0;
}

bool is_api_select(const JsonValue& field) {
  return text_of(field, "type") == "select" && text_of(member_of(field, "dataSource"), "type") == "api";
}

bool is_dynamic_lookup(const JsonValue& field) {
  return is_api_select(field) && text_of(member_of(field, "dataSource"), "lookupMode") == "dynamic";
}

std::string_view dynamic_display_key(const JsonValue& field) {
  const JsonArray& select = array_of(member_of(field, "dataSource"), "select");
  if (select.size() < 2) return {};
  const std::string* key = select[1].get_string();
  return key ? std::string_view(*key) : std::string_view();
}

SectionNames section_names(const JsonValue& detail) {
  SectionNames names;
  std::string_view id = text_of(detail, "detailId");
  names.pascal = snake_to_pascal(id);
  names.camel = snake_to_camel(id);
  names.kebab = snake_to_kebab(id);
  std::size_t dash = names.kebab.find('-');
  names.drawer = dash == std::string::npos ? names.kebab : names.kebab.substr(dash + 1);
  const JsonValue* title = detail.get("detailTitle");
  names.title = std::string(title && title->is_string() ? title->as_string() : id);
  names.primary_key = std::string(text_of(detail, "primaryKey"));
  return names;
}

FieldNames field_names(const JsonValue& field) {
  std::string_view name = text_of(field, "name");
  return FieldNames{std::string(name), snake_to_kebab(name), snake_to_pascal(name),
                    snake_to_camel(name)};
}

}  // namespace detail_section

using namespace detail_section;

std::int64_t field_decimal_places(const JsonArray& fields, std::string_view name) {
  for (const JsonValue& field : fields) {
    if (!field.is_object()) continue;
    const JsonValue* n = field.get("name");
    if (n && n->is_string() && n->as_string() == name) return decimal_places(field);
  }
  return 0;
}

std::string width_style_attr(const JsonValue& field) {
  std::string_view width = text_of(field, "width");
  if (width.empty()) return {};
  return " style=\"width:" + html_escape(width) + "\"";
}

std::vector<const JsonValue*> detail_lookup_fields(const JsonArray& fields) {
  std::vector<const JsonValue*> out;
  for (const JsonValue& field : fields) {
    if (field.is_object() && is_api_select(field) && !is_dynamic_lookup(field)) out.push_back(&field);
  }
  return out;
}

}  // namespace mivora
