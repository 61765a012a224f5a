#include "generators/metronic_controls.h"

#include <fmt/format.h>

#include "generators/escaping.h"
#include "generators/field_reading.h"
#include "generators/line_list.h"
#include "generators/select_options.h"

namespace mivora {

using namespace form_support;

namespace {

constexpr std::size_t kInputAttr = 7;  // under the first attribute of "<input "

// The date part of a placeholder: the field's own `dateFormat`, else the day-first default.
std::string date_format_hint(const JsonValue& field) {
  return non_empty_string_member(field, "dateFormat").value_or("dd/mm/yyyy");
}

std::string checkbox_switch(const JsonValue& field, std::string_view element_id, bool horizontal) {
  LineList lines(horizontal ? "        " : "    ");
  if (!horizontal)
    lines.add(0, fmt::format(R"(<label class="form-label">{}</label>)", html_escape(member_text(field, "label"))));
  lines.add(0, horizontal ? R"(<div class="d-flex align-items-center gap-3 mt-3">)"
                          : R"(<div class="d-flex align-items-center gap-3">)");
  lines.add(4, R"(<label class="form-check form-switch form-check-custom form-check-solid">)");
  lines.add(8, R"(<input class="form-check-input" type="checkbox")");
  const bool on = member_is_true(field, "defaultValue");
  lines.add(15, fmt::format(R"(id="{}"{})", element_id, on ? "" : " />"));
  if (on) lines.add(15, "checked />");
  lines.add(4, "</label>");
  lines.add(4, fmt::format(R"(<span class="fw-semibold text-gray-700" id="{}-label">)", element_id));
  lines.add(8, html_escape(checkbox_captions(field).checked));
  lines.add(4, "</span>");
  lines.add(0, "</div>");
  return lines.joined();
}

}  // namespace

std::optional<std::string> placeholder_attr(const JsonValue& field) {
  std::string text = display_of(field, "placeholder");
  if (text.empty()) return std::nullopt;
  return html_escape(text);
}

std::string generate_text_input(const JsonValue& field, std::string_view element_id,
                                std::string_view class_list, std::string_view indent) {
  LineList lines{std::string(indent)};
  lines.add(0, R"(<input type="text")");
  lines.add(kInputAttr, fmt::format(R"(id="{}")", element_id));
  lines.add(kInputAttr, fmt::format(R"(class="{}")", class_list));
  if (auto placeholder = placeholder_attr(field))
    lines.add(kInputAttr, fmt::format(R"(placeholder="{}")", *placeholder));
  if (present_not_null(field, "maxlength"))
    lines.add(kInputAttr, fmt::format(R"(maxlength="{}")", attribute_of(field, "maxlength")));
  if (member_is_true(field, "required")) lines.add(kInputAttr, "required");
  if (member_is_true(field, "readonly")) lines.add(kInputAttr, "readonly");
  if (std::string text_case = attribute_of(field, "textCase"); !text_case.empty())
    lines.add(kInputAttr, fmt::format(R"(data-text-case="{}")", text_case));
  lines.append_to_last(" />");
  return lines.joined();
}

std::string generate_number_input(const JsonValue& field, std::string_view element_id,
                                  std::string_view class_list, std::string_view indent) {
  LineList lines{std::string(indent)};
  lines.add(0, R"(<input type="text")");
  lines.add(kInputAttr, fmt::format(R"(id="{}")", element_id));
  lines.add(kInputAttr, fmt::format(R"(class="{} text-end")", class_list));
  lines.add(kInputAttr, R"(data-type="number")");
  lines.add(kInputAttr, R"(inputmode="decimal")");
  lines.add(kInputAttr, R"(autocomplete="off")");
  // Unlike the basic input, a null bound still writes the attribute (empty).
  if (has_member(field, "min")) lines.add(kInputAttr, fmt::format(R"(data-min="{}")", attribute_of(field, "min")));
  if (has_member(field, "max")) lines.add(kInputAttr, fmt::format(R"(data-max="{}")", attribute_of(field, "max")));
  if (auto placeholder = placeholder_attr(field))
    lines.add(kInputAttr, fmt::format(R"(placeholder="{}")", *placeholder));
  if (member_is_true(field, "required")) lines.add(kInputAttr, "required");
  if (member_is_true(field, "readonly")) lines.add(kInputAttr, "readonly");
  if (std::string format = attribute_of(field, "format"); !format.empty())
    lines.add(kInputAttr, fmt::format(R"(data-format="{}")", format));
  if (auto places = positive_integer_text(field, "decimalPlaces"))
    lines.add(kInputAttr, fmt::format(R"(data-decimal-places="{}")", *places));
  lines.append_to_last(" />");
  return lines.joined();
}

std::string generate_select_input(const JsonValue& field, std::string_view element_id,
                                  std::string_view indent) {
  const bool required = member_is_true(field, "required");
  LineList lines{std::string(indent)};
  lines.add(0, fmt::format(R"(<select id="{}")", element_id));
  lines.add(8, R"(class="form-select form-select-solid")");
  lines.add(8, R"(data-control="select2")");
  if (required) lines.add(8, "required");
  // A read-only select cannot be made readonly in HTML; disabled keeps it from changing.
  if (member_is_true(field, "readonly")) lines.add(8, "disabled");
  lines.append_to_last(">");
  if (!required) lines.add(4, R"(<option value="">-- Select --</option>)");
  for (const auto& option : static_select_options(field))
    lines.add(4, fmt::format(R"(<option value="{}">{}</option>)", option.value, option.text));
  lines.add(0, "</select>");
  return lines.joined();
}

std::string generate_date_input(const JsonValue& field, std::string_view element_id, std::string_view kind,
                                std::string_view class_list, std::string_view indent) {
  std::string placeholder;
  if (kind == "time")
    placeholder = "hh:mm";
  else if (kind == "datetime-local")
    placeholder = date_format_hint(field) + " hh:mm";
  else
    placeholder = date_format_hint(field);

  LineList lines{std::string(indent)};
  lines.add(0, R"(<input type="text")");
  lines.add(kInputAttr, fmt::format(R"(id="{}")", element_id));
  lines.add(kInputAttr, fmt::format(R"(class="{}")", class_list));
  if (member_is_true(field, "required")) lines.add(kInputAttr, "required");
  if (member_is_true(field, "readonly")) lines.add(kInputAttr, "readonly");
  lines.add(kInputAttr, fmt::format(R"(placeholder="{}")", html_escape(placeholder)));
  lines.append_to_last(" />");
  return lines.joined();
}

std::string generate_checkbox_switch(const JsonValue& field, std::string_view element_id) {
  return checkbox_switch(field, element_id, false);
}

std::string generate_checkbox_switch_horizontal(const JsonValue& field, std::string_view element_id) {
  return checkbox_switch(field, element_id, true);
}

}  // namespace mivora
