/*
 * Reads the field facts that the form generators need from a field object, either on each call
 * (the form_support helpers) or once per field (FieldView). Both derive ids the same way, so a
 * view's id always equals field_element_id.
 */
#include "generators/field_reading.h"

#include "core/text_case.h"

namespace mivora {
namespace form_support {

// When `type` is absent, field_type returns "text", but type_is with "text" returns false for that
// same field.
std::string_view field_type(const JsonValue& field) { return text_member(field, "type", "text"); }

bool type_is(const JsonValue& field, std::string_view type) { return text_member_is(field, "type", type); }

bool has_editor_mode(const JsonValue& field, std::string_view mode) {
  return text_member_is(field, "editorMode", mode);
}

// A field drawn read-only by either rule reports true here. The payload itself is not changed.
bool draws_readonly(const JsonValue& field) {
  return true_member(field, "readonly") || has_editor_mode(field, "readonly");
}

// Each caption falls back on its own, so `{"checked": "On"}` gives "On" and "Inactive".
CheckboxCaptions checkbox_captions(const JsonValue& field) {
  const JsonValue& texts = member_or_null(field, "checkboxText");
  return {text_member(texts, "checked", "Active"), text_member(texts, "unchecked", "Inactive")};
}

bool has_idgen_default(const JsonValue& field) {
  const JsonValue& def = member_or_null(field, "defaultValue");
  return def.is_object() && text_member_is(def, "source", "idgen");
}

bool has_data_source_type(const JsonValue& field, std::string_view type) {
  const JsonValue& source = member_or_null(field, "dataSource");
  return source.is_object() && text_member_is(source, "type", type);
}

}  // namespace form_support

// `type` and `editor_mode` point into the field's JSON, and `name` views it, so a view must not
// outlive the field it was built from.
FieldView::FieldView(const JsonValue& field)
    : json(field),
      name(text_member(field, "name")),
      type(string_member(field, "type")),
      editor_mode(string_member(field, "editorMode")) {
  // This uses the same conversion as append_field_element_id, so a field named "due_date" gets the
  // id "due-date" on both paths.
  append_snake_to_kebab(id, name);
}

std::vector<FieldView> field_views(std::span<const JsonValue> fields) {
  std::vector<FieldView> views;
  // The views are built in the field order, one per field.
  views.reserve(fields.size());
  for (const JsonValue& field : fields) views.emplace_back(field);
  return views;
}

std::string field_element_id(const JsonValue& field) {
  std::string id;
  append_field_element_id(id, field);
  return id;
}

void append_field_element_id(std::string& out, const JsonValue& field) {
  append_snake_to_kebab(out, text_member(field, "name"));
}

}  // namespace mivora
