#pragma once

// The field-by-field statements of a CRUD page's form script: required checks inside
// validateForm(), copying the form into the save request, and filling the form from a loaded
// record. Controls are addressed by field_element_id(), record values by the field's `name`.
// Payload texts placed between single quotes go through js_quote_escape().

#include <span>
#include <string>
#include <string_view>

#include "generators/field_reading.h"
#include "generators/text_builder.h"
#include "json/json_value.h"

namespace mivora {

// One check per required, visible, editable non-checkbox field; blocks apart by an empty line.
void generate_validation_js(std::string& out, std::span<const FieldView> fields);
std::string generate_validation_js(std::span<const JsonValue> fields);

// One assignment per field into `request_var` ("payload" or "requestData"); hidden fields
// send their configured default.
void generate_save_fields_js(std::string& out, std::span<const FieldView> fields, std::string_view request_var);
std::string generate_save_fields_js(std::span<const JsonValue> fields, std::string_view request_var);

// The primary-key line, then the statements that fill each visible field from `item`.
void generate_load_fields_js(std::string& out, std::span<const FieldView> fields, std::string_view primary_key);
std::string generate_load_fields_js(std::span<const JsonValue> fields, std::string_view primary_key);

// Selects the record's value in a select loaded from the back end, adding it as an option
// marked data-injected="1" when the lookup left it out (an inactive entry, for example).
// Lines at 16 spaces; `display_key` names the record member shown as the option's caption.
void generate_option_injection(std::string& out, std::string_view element_id, std::string_view name,
                               std::string_view display_key);
std::string option_injection_js(std::string_view element_id, std::string_view name, std::string_view display_key);

// Sets a number input from `item`, a stored 0 included (a line at 16 blanks), as the load and
// the duplicate scripts both do: formatted in the field's `format`, or else as the bare number
// with the locale's decimal separator, the text the page reads back on saving.
void add_number_fill(TextBuilder& b, const FieldView& field);

// Sets a checkbox switch and its caption from `item` (lines at 16 blanks), as the load and the
// duplicate scripts both do.
void add_checkbox_fill(TextBuilder& b, const FieldView& field);

}  // namespace mivora
