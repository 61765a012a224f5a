#include "generators/field_reading.h"

#include "core/text_case.h"
#include "generators/escaping.h"

namespace mivora {
namespace form_support {

const JsonValue& member_of(const JsonValue& object, std::string_view key) {
  const JsonValue* v = object.get(key);
  return v ? *v : json_null();
}


std::string member_text(const JsonValue& object, std::string_view key) {
  const std::string* s = member_of(object, key).get_string();
  return s ? *s : std::string();
}

std::optional<std::string> non_empty_string_member(const JsonValue& object, std::string_view key) {
  const std::string* s = member_of(object, key).get_string();
  if (!s || s->empty()) return std::nullopt;
  return *s;
}

bool present_not_null(const JsonValue& object, std::string_view key) { return !member_of(object, key).is_null(); }

std::string display_of(const JsonValue& object, std::string_view key) {
  return json_display_text(member_of(object, key));
}

std::string attribute_of(const JsonValue& object, std::string_view key) {
  return html_escape(json_display_text(member_of(object, key)));
}

bool member_is_true(const JsonValue& object, std::string_view key) {
  const JsonValue& v = member_of(object, key);
  return v.is_bool() && v.as_bool();
}

std::optional<std::int64_t> int64_member(const JsonValue& object, std::string_view key) {
  std::int64_t n = 0;
  if (member_of(object, key).fits_int64(&n)) return n;
  return std::nullopt;
}

std::optional<std::string> positive_integer_text(const JsonValue& object, std::string_view key) {
  const JsonValue& v = member_of(object, key);
  if (v.is_unsigned() && v.as_unsigned() > 0) return std::to_string(v.as_unsigned());
  if (v.is_signed() && v.as_signed() > 0) return std::to_string(v.as_signed());
  return std::nullopt;
}

std::string_view field_type(const JsonValue& field) { return text_member(field, "type", "text"); }

bool type_is(const JsonValue& field, std::string_view type) {
  const std::string* s = member_of(field, "type").get_string();
  return s && *s == type;
}

bool has_editor_mode(const JsonValue& field, std::string_view mode) {
  const std::string* s = member_of(field, "editorMode").get_string();
  return s && *s == mode;
}

CheckboxCaptions checkbox_captions(const JsonValue& field) {
  const JsonValue& texts = member_or_null(field, "checkboxText");
  return {text_member(texts, "checked", "Active"), text_member(texts, "unchecked", "Inactive")};
}

bool has_idgen_default(const JsonValue& field) {
  const JsonValue& def = member_of(field, "defaultValue");
  const std::string* source = member_of(def, "source").get_string();
  return def.is_object() && source && *source == "idgen";
}

bool has_data_source_type(const JsonValue& field, std::string_view type) {
  const JsonValue& source = member_of(field, "dataSource");
  const std::string* t = member_of(source, "type").get_string();
  return source.is_object() && t && *t == type;
}

std::span<const JsonValue> page_fields(const JsonValue& page) {
  const JsonArray* fields = member_of(page, "fields").get_array();
  if (!fields) return {};
  return {fields->data(), fields->size()};
}

}  // namespace form_support

std::string field_element_id(const JsonValue& field) {
  std::string id;
  append_field_element_id(id, field);
  return id;
}

void append_field_element_id(std::string& out, const JsonValue& field) {
  for (char c : text_member(field, "name")) out += c == '_' ? '-' : c;
}

}  // namespace mivora
