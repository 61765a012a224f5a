#include "generators/text_case_numeric.h"

#include <optional>

#include <fmt/format.h>

#include "generators/field_reading.h"
#include "generators/line_list.h"

namespace mivora {

using namespace form_support;

namespace {

std::optional<std::string_view> case_expression(const JsonValue& field) {
  const std::string* text_case = member_of(field, "textCase").get_string();
  if (!text_case) return std::nullopt;
  if (*text_case == "uppercase") return "this.value.toUpperCase()";
  if (*text_case == "lowercase") return "this.value.toLowerCase()";
  if (*text_case == "initcap") return R"(this.value.replace(/\b\w/g, function(c) { return c.toUpperCase(); }))";
  return std::nullopt;
}

// Typing keeps digits and one decimal separator.
void add_separator_filter(LineList& lines) {
  lines.add(8, R"(this.value = this.value.replace(new RegExp('[^\\d\\' + DECIMAL_SEP + ']', 'g'), '');)");
  lines.add(8, "var parts = this.value.split(DECIMAL_SEP);");
  lines.add(8, "if (parts.length > 2) this.value = parts[0] + DECIMAL_SEP + parts.slice(1).join('');");
}

void add_plain_block(LineList& lines, const std::string& id) {
  lines.add(4, fmt::format("$('#{}').on('input', function() {{", id));
  add_separator_filter(lines);
  lines.add(4, "});");
}

// Shows the formatted number outside the field and the bare number while editing it.
void add_decimal_block(LineList& lines, const std::string& id, std::string_view formatter, std::int64_t places) {
  lines.add(4, fmt::format("$('#{}').on('input', function() {{", id));
  add_separator_filter(lines);
  lines.add(8, fmt::format("if (parts.length === 2 && parts[1].length > {0}) this.value = parts[0] + DECIMAL_SEP + "
                           "parts[1].substring(0, {0});",
                           places));
  lines.add(4, "});");
  lines.add(4, fmt::format("$('#{}').on('blur', function() {{", id));
  lines.add(8, "var num = parseNumber(this.value);");
  lines.add(8, fmt::format("this.value = num ? {}(num, {}) : '';", formatter, places));
  lines.add(4, "});");
  lines.add(4, fmt::format("$('#{}').on('focus', function() {{", id));
  lines.add(8, "var num = parseNumber(this.value);");
  lines.add(8, "if (num) this.value = num.toString().replace('.', DECIMAL_SEP);");
  lines.add(4, "});");
}

// Formats whole numbers while typing, keeping the caret at its distance from the end.
void add_integer_block(LineList& lines, const std::string& id, std::string_view formatter) {
  lines.add(4, fmt::format("$('#{}').on('input', function() {{", id));
  lines.add(8, "var pos = this.selectionStart;");
  lines.add(8, "var oldLen = this.value.length;");
  lines.add(8, R"(var raw = this.value.replace(/[^\d]/g, '');)");
  lines.add(8, "var num = parseInt(raw) || 0;");
  lines.add(8, fmt::format("this.value = num === 0 ? '' : {}(num);", formatter));
  lines.add(8, "var diff = this.value.length - oldLen;");
  lines.add(8, "this.setSelectionRange(pos + diff, pos + diff);");
  lines.add(4, "});");
}

}  // namespace

bool is_text_case_field(const JsonValue& field) {
  return field.is_object() && type_is(field, "text") && is_truthy(member_of(field, "textCase"));
}

std::string generate_text_case_init_js(std::span<const JsonValue> fields) {
  auto selected = text_case_fields(fields);
  if (selected.begin() == selected.end()) return {};
  LineList lines;
  lines.add(0, "function initTextCase() {");
  for (const JsonValue& field : selected) {
    auto expression = case_expression(field);
    if (!expression) continue;
    lines.add(4, fmt::format("$('#{}').on('input', function() {{", field_element_id(field)));
    lines.add(8, "var start = this.selectionStart;");
    lines.add(8, "var end = this.selectionEnd;");
    lines.add(8, fmt::format("this.value = {};", *expression));
    lines.add(8, "this.setSelectionRange(start, end);");
    lines.add(4, "});");
    lines.add_empty();
  }
  lines.add(0, "}");
  return lines.joined();
}

std::string generate_numeric_init_js(std::span<const JsonValue> fields) {
  LineList lines;
  for (const JsonValue& field : fields) {
    if (!field.is_object() || !type_is(field, "number")) continue;
    if (lines.empty()) lines.add(0, "function initNumericInput() {");
    const std::string id = field_element_id(field);
    const std::string* format = member_of(field, "format").get_string();
    std::string_view formatter;
    if (format && *format == "currency") formatter = "formatCurrency";
    else if (format && *format == "number") formatter = "formatNumber";
    const std::int64_t places = int64_member(field, "decimalPlaces").value_or(0);
    if (formatter.empty()) add_plain_block(lines, id);
    else if (places > 0) add_decimal_block(lines, id, formatter, places);
    else add_integer_block(lines, id, formatter);
    lines.add_empty();
  }
  if (lines.empty()) return {};
  lines.add(0, "}");
  return lines.joined();
}

}  // namespace mivora
