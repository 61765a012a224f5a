#pragma once

// What the form generators read from a field object beyond its plain members (those are read
// with the payload readers of json/json_members.h). Keys are matched exactly; a member of an
// unexpected JSON type counts as absent, and a field that is not an object has no keys, so
// every generator draws something sensible from any payload the validator let through.

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "json/json_members.h"
#include "json/json_value.h"

namespace mivora {

// The id every control, group, error holder and script uses for a field: the `name` with
// every "_" made "-", empty without a string name. Never escaped: names are identifier names
// (`validate` refuses any other).
std::string field_element_id(const JsonValue& field);
void append_field_element_id(std::string& out, const JsonValue& field);

namespace form_support {

// The `type` string, "text" when absent (or not a string).
std::string_view field_type(const JsonValue& field);
// `type` equals the given text exactly. Unlike field_type, an absent `type` matches nothing,
// not "text".
bool type_is(const JsonValue& field, std::string_view type);
// `editorMode` equals the given mode exactly.
bool has_editor_mode(const JsonValue& field, std::string_view mode);
// The field's control is drawn read-only: its own `readonly` is true, or its `editorMode` is
// "readonly". What shows the field beside its control (a date picker's visible input) must
// be read-only too.
bool draws_readonly(const JsonValue& field);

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

}  // namespace form_support

// A field of a page with what nearly every form generator asks of it read once: a page's
// fragments walk the same fields a dozen times, and looking the same members up again on
// each walk was a good part of their cost.
struct FieldView {
  explicit FieldView(const JsonValue& field);

  const JsonValue& json;
  std::string_view name;           // `name` when it is a string, else ""
  std::string id;                  // field_element_id
  const std::string* type;         // `type` when it is a string
  const std::string* editor_mode;  // `editorMode` when it is a string

  // form_support::field_type, type_is and has_editor_mode.
  std::string_view field_type() const { return type ? std::string_view(*type) : std::string_view("text"); }
  bool type_is(std::string_view t) const { return type && *type == t; }
  bool has_editor_mode(std::string_view mode) const { return editor_mode && *editor_mode == mode; }
};

// A view of each field, in order.
std::vector<FieldView> field_views(std::span<const JsonValue> fields);

}  // namespace mivora
