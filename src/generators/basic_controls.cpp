#include "generators/basic_controls.h"

#include <fmt/format.h>

#include "generators/escaping.h"
#include "generators/field_reading.h"
#include "generators/line_list.h"
#include "generators/metronic_controls.h"
#include "generators/select_options.h"

namespace mivora {

using namespace form_support;

namespace {

constexpr std::size_t kInputAttr = 7;     // under the first attribute of "<input "
constexpr std::size_t kTextareaAttr = 10;  // under the first attribute of "<textarea "
constexpr std::size_t kSelectAttr = 8;     // under the first attribute of "<select "

std::string number_input(const JsonValue& field, std::string_view element_id, std::string_view indent) {
  LineList lines{std::string(indent)};
  lines.add(0, R"(<input type="text")");
  lines.add(kInputAttr, fmt::format(R"(id="{}")", element_id));
  lines.add(kInputAttr, R"(class="form-input text-end")");
  lines.add(kInputAttr, R"(data-type="number")");
  lines.add(kInputAttr, R"(inputmode="decimal")");
  lines.add(kInputAttr, R"(autocomplete="off")");
  if (present_not_null(field, "min")) lines.add(kInputAttr, fmt::format(R"(data-min="{}")", attribute_of(field, "min")));
  if (present_not_null(field, "max")) lines.add(kInputAttr, fmt::format(R"(data-max="{}")", attribute_of(field, "max")));
  if (auto placeholder = placeholder_attr(field))
    lines.add(kInputAttr, fmt::format(R"(placeholder="{}")", *placeholder));
  if (member_is_true(field, "required")) lines.add(kInputAttr, "required");
  if (member_is_true(field, "readonly")) lines.add(kInputAttr, "readonly");
  if (std::string format = attribute_of(field, "format"); !format.empty())
    lines.add(kInputAttr, fmt::format(R"(data-format="{}")", format));
  if (auto places = positive_integer_text(field, "decimalPlaces"))
    lines.add(kInputAttr, fmt::format(R"(data-decimal-places="{}")", *places));
  lines.append_to_last(">");
  return lines.joined();
}

std::string textarea(const JsonValue& field, std::string_view element_id, std::string_view indent) {
  LineList lines{std::string(indent)};
  lines.add(0, fmt::format(R"(<textarea id="{}")", element_id));
  lines.add(kTextareaAttr, R"(class="form-textarea")");
  lines.add(kTextareaAttr, fmt::format(R"(rows="{}")", int64_member(field, "rows").value_or(4)));
  if (present_not_null(field, "maxlength"))
    lines.add(kTextareaAttr, fmt::format(R"(maxlength="{}")", attribute_of(field, "maxlength")));
  if (auto placeholder = placeholder_attr(field))
    lines.add(kTextareaAttr, fmt::format(R"(placeholder="{}")", *placeholder));
  if (member_is_true(field, "required")) lines.add(kTextareaAttr, "required");
  if (member_is_true(field, "readonly")) lines.add(kTextareaAttr, "readonly");
  lines.append_to_last("></textarea>");
  return lines.joined();
}

std::string select(const JsonValue& field, std::string_view element_id, std::string_view indent) {
  const bool required = member_is_true(field, "required");
  LineList lines{std::string(indent)};
  lines.add(0, fmt::format(R"(<select id="{}")", element_id));
  lines.add(kSelectAttr, R"(class="form-select")");
  if (required) lines.add(kSelectAttr, "required");
  // A select has no readonly state; disabled keeps the value from being changed.
  if (member_is_true(field, "readonly")) lines.add(kSelectAttr, "disabled");
  lines.append_to_last(">");
  if (!required) lines.add(4, R"(<option value="">-- Select --</option>)");
  for (const auto& option : static_select_options(field))
    lines.add(4, fmt::format(R"(<option value="{}">{}</option>)", option.value, option.text));
  lines.add(0, "</select>");
  return lines.joined();
}

// The label always starts with the checked caption; the page's default-value and load
// scripts set both the box and the caption whenever they fill the form.
std::string toggle_switch(const JsonValue& field, std::string_view element_id, std::string_view indent) {
  const bool checked = member_is_true(field, "defaultValue");
  LineList lines{std::string(indent)};
  lines.add(0, R"(<div class="toggle-wrapper">)");
  lines.add(4, R"(<label class="toggle">)");
  lines.add(8, R"(<input type="checkbox")");
  lines.add(15, fmt::format(R"(id="{}"{})", element_id, checked ? "" : ">"));
  if (checked) lines.add(15, "checked>");
  lines.add(8, R"(<span class="toggle-slider"></span>)");
  lines.add(4, "</label>");
  lines.add(4, fmt::format(R"(<span class="toggle-label" id="{}-label">)", element_id));
  lines.add(8, html_escape(checkbox_captions(field).checked));
  lines.add(4, "</span>");
  lines.add(0, "</div>");
  return lines.joined();
}

}  // namespace

std::string generate_basic_text_input(const JsonValue& field, std::string_view element_id, std::string_view indent) {
  LineList lines{std::string(indent)};
  lines.add(0, R"(<input type="text")");
  lines.add(kInputAttr, fmt::format(R"(id="{}")", element_id));
  lines.add(kInputAttr, R"(class="form-input")");
  if (auto placeholder = placeholder_attr(field))
    lines.add(kInputAttr, fmt::format(R"(placeholder="{}")", *placeholder));
  if (present_not_null(field, "maxlength"))
    lines.add(kInputAttr, fmt::format(R"(maxlength="{}")", attribute_of(field, "maxlength")));
  if (member_is_true(field, "required")) lines.add(kInputAttr, "required");
  if (member_is_true(field, "readonly")) lines.add(kInputAttr, "readonly");
  if (std::string text_case = attribute_of(field, "textCase"); !text_case.empty())
    lines.add(kInputAttr, fmt::format(R"(data-text-case="{}")", text_case));
  lines.append_to_last(">");
  return lines.joined();
}

std::string generate_basic_date_input(const JsonValue& field, std::string_view element_id, std::string_view kind,
                                      std::string_view indent) {
  std::string placeholder;
  if (auto own = non_empty_string_member(field, "placeholder")) {
    placeholder = *own;
  } else {
    std::string date_format = non_empty_string_member(field, "dateFormat").value_or("dd/mm/yyyy");
    if (kind == "date") placeholder = date_format;
    else if (kind == "time") placeholder = "hh:mm";
    else if (kind == "datetime-local") placeholder = date_format + " hh:mm";
  }

  LineList lines{std::string(indent)};
  lines.add(0, R"(<input type="text")");
  lines.add(kInputAttr, fmt::format(R"(id="{}")", element_id));
  lines.add(kInputAttr, fmt::format(R"(class="form-input flatpickr-{}")", kind));
  lines.add(kInputAttr, fmt::format(R"(placeholder="{}")", html_escape(placeholder)));
  if (member_is_true(field, "required")) lines.add(kInputAttr, "required");
  if (member_is_true(field, "readonly")) lines.add(kInputAttr, "readonly");
  lines.append_to_last(">");
  return lines.joined();
}

std::string generate_basic_control(const JsonValue& field, std::string_view element_id, std::size_t indent_width) {
  const std::string indent(indent_width, ' ');
  const std::string type = field_type(field);
  if (type == "number") return number_input(field, element_id, indent);
  if (type == "select") return select(field, element_id, indent);
  if (type == "textarea") return textarea(field, element_id, indent);
  if (type == "checkbox") return toggle_switch(field, element_id, indent);
  if (type == "date") return generate_basic_date_input(field, element_id, "date", indent);
  if (type == "time") return generate_basic_date_input(field, element_id, "time", indent);
  if (type == "timestamp") return generate_basic_date_input(field, element_id, "datetime-local", indent);
  return generate_basic_text_input(field, element_id, indent);
}

}  // namespace mivora

