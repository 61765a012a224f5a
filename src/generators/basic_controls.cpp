#include "generators/basic_controls.h"

#include "generators/metronic_controls.h"
#include "generators/select_options.h"
#include "generators/text_builder.h"

namespace mivora {

using form_support::ControlField;

namespace {

constexpr std::size_t kInputAttr = 7;   // under the first attribute of "<input "
constexpr std::size_t kSelectAttr = 8;  // under the first attribute of "<select "

void number_input(TextBuilder& b, const ControlField& c) {
  const JsonValue& field = c.field;
  b.line(0, R"(<input type="text")");
  b.line(kInputAttr, R"(id=")", c.id, '"');
  b.line(kInputAttr, R"(class="form-input text-end")");
  b.line(kInputAttr, R"(data-type="number")");
  b.line(kInputAttr, R"(inputmode="decimal")");
  b.line(kInputAttr, R"(autocomplete="off")");
  // A null bound writes nothing here (the metronic input writes it empty).
  if (const JsonValue* min = member(field, "min"); min && !min->is_null())
    b.line(kInputAttr, R"(data-min=")", attribute(*min), '"');
  if (const JsonValue* max = member(field, "max"); max && !max->is_null())
    b.line(kInputAttr, R"(data-max=")", attribute(*max), '"');
  add_placeholder_line(b, field, kInputAttr);
  if (true_member(field, "required")) b.line(kInputAttr, "required");
  if (c.readonly) b.line(kInputAttr, "readonly");
  add_attribute_line(b, field, "format", R"(data-format=")", kInputAttr);
  add_decimal_places_line(b, field, kInputAttr);
  b.add(">");
}

void select(TextBuilder& b, const ControlField& c) {
  const bool required = true_member(c.field, "required");
  b.line(0, R"(<select id=")", c.id, '"');
  b.line(kSelectAttr, R"(class="form-select")");
  if (required) b.line(kSelectAttr, "required");
  // A select has no readonly state; disabled keeps the value from being changed.
  if (c.readonly) b.line(kSelectAttr, "disabled");
  b.add(">");
  add_select_options(b, c.field, required);
  b.line(0, "</select>");
}

// The label always starts with the checked caption; the page's default-value and load
// scripts set both the box and the caption whenever they fill the form.
void toggle_switch(TextBuilder& b, const ControlField& c) {
  const bool checked = true_member(c.field, "defaultValue");
  b.line(0, R"(<div class="toggle-wrapper">)");
  b.line(4, R"(<label class="toggle">)");
  b.line(8, R"(<input type="checkbox")");
  b.line(15, R"(id=")", c.id, '"', checked || c.readonly ? "" : ">");
  if (checked) b.line(15, "checked", c.readonly ? "" : ">");
  // A checkbox has no readonly state either; its value is read for saving all the same.
  if (c.readonly) b.line(15, "disabled>");
  b.line(8, R"(<span class="toggle-slider"></span>)");
  b.line(4, "</label>");
  b.line(4, R"(<span class="toggle-label" id=")", c.id, R"(-label">)");
  b.line(8, html(form_support::checkbox_captions(c.field).checked));
  b.line(4, "</span>");
  b.line(0, "</div>");
}

// A flatpickr text input; `kind` is "date", "time" or "datetime-local".
void date_input(TextBuilder& b, const ControlField& c, std::string_view kind) {
  const JsonValue& field = c.field;
  b.line(0, R"(<input type="text")");
  b.line(kInputAttr, R"(id=")", c.id, '"');
  b.line(kInputAttr, R"(class="form-input flatpickr-)", kind, '"');
  b.line(kInputAttr, R"(placeholder=")");
  const std::string_view own = text_member(field, "placeholder");
  const std::string_view date_format = text_member(field, "dateFormat");
  if (!own.empty()) b.add(html(own));
  else if (kind == "time") b.add("hh:mm");
  else b.add(html(date_format.empty() ? "dd/mm/yyyy" : date_format), kind == "date" ? "" : " hh:mm");
  b.add('"');
  if (true_member(field, "required")) b.line(kInputAttr, "required");
  if (c.readonly) b.line(kInputAttr, "readonly");
  b.add(">");
}

}  // namespace

void generate_basic_control(std::string& out, const ControlField& c, std::size_t indent) {
  TextBuilder b(out, indent);
  const std::string_view type = form_support::field_type(c.field);
  if (type == "number") number_input(b, c);
  else if (type == "select") select(b, c);
  else if (type == "textarea") add_textarea(b, c, "form-textarea", 4);
  else if (type == "checkbox") toggle_switch(b, c);
  else if (type == "date") date_input(b, c, "date");
  else if (type == "time") date_input(b, c, "time");
  else if (type == "timestamp") date_input(b, c, "datetime-local");
  else add_text_input(b, c, "form-input", ">");
}

}  // namespace mivora
