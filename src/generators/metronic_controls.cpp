/*
 * Writes the HTML form control of one field in the metronic markup, with one attribute per line
 * under the tag's first attribute. generate_metronic_control dispatches on the field type to the
 * number, select, date-like, textarea, checkbox-switch and text writers; any other type is drawn
 * as a text input. The generate_* functions create a TextBuilder on `out` at the given indent,
 * while the add_* helpers write into a builder the caller already holds.
 */
#include "generators/metronic_controls.h"

#include "generators/select_options.h"

namespace mivora {

using form_support::ControlField;

namespace {

constexpr std::size_t kInputAttr = 7;      // under the first attribute of "<input "
constexpr std::size_t kTextareaAttr = 10;  // under the first attribute of "<textarea "

// The date part of a placeholder: the field's own `dateFormat`, else the day-first default.
std::string_view date_format_hint(const JsonValue& field) {
  const std::string_view own = text_member(field, "dateFormat");
  return own.empty() ? "dd/mm/yyyy" : own;
}

void checkbox_switch(TextBuilder& b, const ControlField& c, bool horizontal) {
  const JsonValue& field = c.field;
  // Only the stacked layout writes a label above the switch; the horizontal one adds a top margin
  // instead.
  if (!horizontal) b.line(0, R"(<label class="form-label">)", html(text_member(field, "label")), "</label>");
  b.line(0, horizontal ? R"(<div class="d-flex align-items-center gap-3 mt-3">)"
                       : R"(<div class="d-flex align-items-center gap-3">)");
  b.line(4, R"(<label class="form-check form-switch form-check-custom form-check-solid">)");
  b.line(8, R"(<input class="form-check-input" type="checkbox")");
  const bool on = true_member(field, "defaultValue");
  // The closing " />" lands on whichever attribute line comes last: the id line when the switch is
  // off and editable, the checked line when it is on and editable, and the disabled line when
  // readonly. Attribute lines start at 15, which is the input line's 8 plus the length of "<input
  // ".
  b.line(15, R"(id=")", c.id, '"', on || c.readonly ? "" : " />");
  if (on) b.line(15, "checked", c.readonly ? "" : " />");
  // A checkbox has no readonly state either; its value is read for saving all the same.
  if (c.readonly) b.line(15, "disabled />");
  b.line(4, "</label>");
  // The caption span's id is the control id with "-label" appended. It starts with the checked
  // caption, whatever the default.
  b.line(4, R"(<span class="fw-semibold text-gray-700" id=")", c.id, R"(-label">)");
  b.line(8, html(form_support::checkbox_captions(field).checked));
  b.line(4, "</span>");
  b.line(0, "</div>");
}

}  // namespace

void add_textarea(TextBuilder& b, const ControlField& c, std::string_view class_list, std::int64_t default_rows) {
  const JsonValue& field = c.field;
  b.line(0, R"(<textarea id=")", c.id, '"');
  b.line(kTextareaAttr, R"(class=")", class_list, '"');
  // Without an integer `rows`, the value falls back to `default_rows`, which
  // generate_metronic_control passes as 3.
  b.line(kTextareaAttr, R"(rows=")", integer_member(field, "rows").value_or(default_rows), '"');
  // A null maxlength writes nothing; any other value is written through attribute().
  if (const JsonValue* maxlength = member(field, "maxlength"); maxlength && !maxlength->is_null())
    b.line(kTextareaAttr, R"(maxlength=")", attribute(*maxlength), '"');
  add_placeholder_line(b, field, kTextareaAttr);
  if (true_member(field, "required")) b.line(kTextareaAttr, "required");
  if (c.readonly) b.line(kTextareaAttr, "readonly");
  // The tag closes on the last attribute line written.
  b.add("></textarea>");
}

void add_text_input(TextBuilder& b, const ControlField& c, std::string_view class_list, std::string_view closing) {
  const JsonValue& field = c.field;
  b.line(0, R"(<input type="text")");
  b.line(kInputAttr, R"(id=")", c.id, '"');
  b.line(kInputAttr, R"(class=")", class_list, '"');
  add_placeholder_line(b, field, kInputAttr);
  if (const JsonValue* maxlength = member(field, "maxlength"); maxlength && !maxlength->is_null())
    b.line(kInputAttr, R"(maxlength=")", attribute(*maxlength), '"');
  if (true_member(field, "required")) b.line(kInputAttr, "required");
  if (c.readonly) b.line(kInputAttr, "readonly");
  add_attribute_line(b, field, "textCase", R"(data-text-case=")", kInputAttr);
  // `closing` ends the tag on the last attribute line; generate_text_input passes " />".
  b.add(closing);
}

void generate_text_input(std::string& out, const ControlField& c, std::string_view class_list, std::size_t indent) {
  TextBuilder b(out, indent);
  add_text_input(b, c, class_list, " />");
}

// A text input marked data-type="number" for the page's numeric input script.
void generate_number_input(std::string& out, const ControlField& c, std::string_view class_list, std::size_t indent) {
  TextBuilder b(out, indent);
  const JsonValue& field = c.field;
  b.line(0, R"(<input type="text")");
  b.line(kInputAttr, R"(id=")", c.id, '"');
  // text-end is added inside the class attribute, after the caller's classes.
  b.line(kInputAttr, R"(class=")", class_list, R"( text-end")");
  b.line(kInputAttr, R"(data-type="number")");
  b.line(kInputAttr, R"(inputmode="decimal")");
  b.line(kInputAttr, R"(autocomplete="off")");
  // Unlike the basic input, a null bound still writes the attribute (empty).
  if (const JsonValue* min = member(field, "min")) b.line(kInputAttr, R"(data-min=")", attribute(*min), '"');
  if (const JsonValue* max = member(field, "max")) b.line(kInputAttr, R"(data-max=")", attribute(*max), '"');
  add_placeholder_line(b, field, kInputAttr);
  if (true_member(field, "required")) b.line(kInputAttr, "required");
  if (c.readonly) b.line(kInputAttr, "readonly");
  add_attribute_line(b, field, "format", R"(data-format=")", kInputAttr);
  add_decimal_places_line(b, field, kInputAttr);
  b.add(" />");
}

// A select2 select; static options come from a "static" `dataSource`, the others are loaded
// by the page's select2 script.
void generate_select_input(std::string& out, const ControlField& c, std::size_t indent) {
  TextBuilder b(out, indent);
  const bool required = true_member(c.field, "required");
  b.line(0, R"(<select id=")", c.id, '"');
  // Attributes are indented 8, the length of "<select ".
  b.line(8, R"(class="form-select form-select-solid")");
  b.line(8, R"(data-control="select2")");
  if (required) b.line(8, "required");
  // A read-only select cannot be made readonly in HTML; disabled keeps it from changing.
  if (c.readonly) b.line(8, "disabled");
  b.add(">");
  add_select_options(b, c.field, required);
  b.line(0, "</select>");
}

// A text input for flatpickr; `kind` ("date", "time", "datetime-local") picks the placeholder.
void generate_date_input(std::string& out, const ControlField& c, std::string_view kind, std::string_view class_list,
                         std::size_t indent) {
  TextBuilder b(out, indent);
  const JsonValue& field = c.field;
  b.line(0, R"(<input type="text")");
  b.line(kInputAttr, R"(id=")", c.id, '"');
  b.line(kInputAttr, R"(class=")", class_list, '"');
  if (true_member(field, "required")) b.line(kInputAttr, "required");
  if (c.readonly) b.line(kInputAttr, "readonly");
  // The placeholder comes from `kind` and the field's date format, not from a `placeholder`
  // member. A timestamp with no `dateFormat` shows "dd/mm/yyyy hh:mm", and a time field shows
  // "hh:mm".
  b.line(kInputAttr, R"(placeholder=")");
  if (kind == "time") b.add("hh:mm");
  else b.add(html(date_format_hint(field)), kind == "datetime-local" ? " hh:mm" : "");
  b.add(R"(" />)");
}

void generate_metronic_control(std::string& out, const ControlField& c, std::string_view class_list, std::size_t indent,
                               bool horizontal) {
  const std::string_view type = form_support::field_type(c.field);
  // The order of these tests is the dispatch; any type not named here becomes a text input.
  if (type == "number") return generate_number_input(out, c, class_list, indent);
  if (type == "select") return generate_select_input(out, c, indent);
  if (type == "date") return generate_date_input(out, c, "date", class_list, indent);
  if (type == "time") return generate_date_input(out, c, "time", class_list, indent);
  if (type == "timestamp") return generate_date_input(out, c, "datetime-local", class_list, indent);
  if (type != "textarea" && type != "checkbox") return generate_text_input(out, c, class_list, indent);
  // Only textarea and checkbox reach this builder, and each writes at `indent`.
  TextBuilder b(out, indent);
  if (type == "textarea") add_textarea(b, c, class_list, 3);
  else checkbox_switch(b, c, horizontal);
}

void add_attribute_line(TextBuilder& b, const JsonValue& field, std::string_view key, std::string_view prefix,
                        std::size_t indent) {
  const JsonValue* value = member(field, key);
  // An absent, null or empty-text value writes nothing; any other value is written through
  // attribute().
  if (!value || value->is_null()) return;
  if (const std::string* text = value->get_string(); text && text->empty()) return;
  b.line(indent, prefix, attribute(*value), '"');
}

void add_placeholder_line(TextBuilder& b, const JsonValue& field, std::size_t indent) {
  add_attribute_line(b, field, "placeholder", R"(placeholder=")", indent);
}

void add_decimal_places_line(TextBuilder& b, const JsonValue& field, std::size_t indent) {
  const JsonValue* places = member(field, "decimalPlaces");
  // Only a positive integer writes the attribute, whether it is stored as an unsigned or a signed
  // JSON number. Zero, negative numbers, fractions and texts write nothing.
  if (!places) return;
  if (places->is_unsigned() && places->as_unsigned() > 0)
    b.line(indent, R"(data-decimal-places=")", places->as_unsigned(), '"');
  else if (places->is_signed() && places->as_signed() > 0)
    b.line(indent, R"(data-decimal-places=")", places->as_signed(), '"');
}

}  // namespace mivora
