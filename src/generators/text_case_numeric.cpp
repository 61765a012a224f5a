/*
 * Generates two optional page-script functions from the field list. initTextCase() is built for
 * text fields whose textCase names a known case, and initNumericInput() for number fields. Both
 * loops open their function header at the first qualifying field and close it only if it was
 * opened, so a page with no such field gets an empty fragment. Each field's handlers end with an
 * empty line. The numeric handlers rely on DECIMAL_SEP, parseNumber and the chosen formatter
 * already existing in the page script.
 */
#include "generators/text_case_numeric.h"

#include <cstdint>
#include <optional>

#include "generators/field_reading.h"
#include "generators/text_builder.h"

namespace mivora {

using namespace form_support;

namespace {

// Maps textCase to the script expression that recases this.value. Any value other than the three
// known ones yields no expression.
std::optional<std::string_view> case_expression(const JsonValue& field) {
  const std::string* text_case = string_member(field, "textCase");
  if (!text_case) return std::nullopt;
  if (*text_case == "uppercase") return "this.value.toUpperCase()";
  if (*text_case == "lowercase") return "this.value.toLowerCase()";
  if (*text_case == "initcap") return R"(this.value.replace(/\b\w/g, function(c) { return c.toUpperCase(); }))";
  return std::nullopt;
}

// Typing keeps digits and one decimal separator.
constexpr std::string_view SEPARATOR_FILTER =
    R"JS(        this.value = this.value.replace(new RegExp('[^\\d\\' + DECIMAL_SEP + ']', 'g'), '');
        var parts = this.value.split(DECIMAL_SEP);
        if (parts.length > 2) this.value = parts[0] + DECIMAL_SEP + parts.slice(1).join('');)JS";

// Used when the field names no known format: it only filters typing and never reformats.
void add_plain_block(TextBuilder& b, std::string_view id) {
  b.line(4, "$('#", id, "').on('input', function() {");
  b.block(SEPARATOR_FILTER);
  b.line(4, "});");
}

// Shows the formatted number outside the field and the bare number while editing it. An
// empty field stays empty and a 0 stays 0: the save tells the two apart.
void add_decimal_block(TextBuilder& b, std::string_view id, std::string_view formatter, std::int64_t places) {
  // Same filter as the plain block, then cuts the fraction to `places` digits. With places = 2,
  // "1.2345" becomes "1.23".
  b.line(4, "$('#", id, "').on('input', function() {");
  b.block(SEPARATOR_FILTER);
  b.line(8, "if (parts.length === 2 && parts[1].length > ", places,
         ") this.value = parts[0] + DECIMAL_SEP + parts[1].substring(0, ", places, ");");
  b.line(4, "});");
  b.line(4, "$('#", id, "').on('blur', function() {");
  b.line(8, "var num = parseNumber(this.value);");
  // On blur, a blank field stays blank rather than being formatted from whatever parseNumber
  // returns for it.
  b.line(8, "this.value = this.value.trim() === '' ? '' : ", formatter, "(num, ", places, ");");
  b.line(4, "});");
  // The focus handler uses the `@id@` slot because it is a constant raw block. The id is inserted
  // without escaping.
  b.block(R"JS(    $('#@id@').on('focus', function() {
        var num = parseNumber(this.value);
        if (this.value.trim() !== '') this.value = num.toString().replace('.', DECIMAL_SEP);
    });)JS",
          {{"id", id}});
}

// Formats whole numbers while typing, keeping the caret at its distance from the end; a
// typed 0 stays, only a field without digits is empty.
void add_integer_block(TextBuilder& b, std::string_view id, std::string_view formatter) {
  // The caret keeps its distance from the end. If the formatter lengthens a 6-character value to
  // 7, diff is 1 and a caret at 6 moves to 7.
  b.block(R"JS(    $('#@id@').on('input', function() {
        var pos = this.selectionStart;
        var oldLen = this.value.length;
        var raw = this.value.replace(/[^\d]/g, '');
        var num = parseInt(raw) || 0;
        this.value = raw === '' ? '' : @formatter@(num);
        var diff = this.value.length - oldLen;
        this.setSelectionRange(pos + diff, pos + diff);
    });)JS",
          {{"id", id}, {"formatter", formatter}});
}

}  // namespace

// All three conditions are needed: an object whose type is "text" and whose textCase is truthy.
bool is_text_case_field(const JsonValue& field) {
  return field.is_object() && type_is(field, "text") && truthy_member(field, "textCase");
}

void generate_text_case_init_js(std::string& out, std::span<const FieldView> fields) {
  TextBuilder b(out);
  for (const FieldView& f : fields) {
    if (!is_text_case_field(f.json)) continue;
    if (b.empty()) b.line(0, "function initTextCase() {");
    auto expression = case_expression(f.json);
    if (!expression) continue;
    b.line(4, "$('#", f.id, "').on('input', function() {");
    b.line(8, "var start = this.selectionStart;");
    b.line(8, "var end = this.selectionEnd;");
    // Start and end are saved beforehand and restored afterwards, because assigning this.value
    // moves the caret.
    b.line(8, "this.value = ", *expression, ';');
    b.line(8, "this.setSelectionRange(start, end);");
    b.line(4, "});");
    b.blank();
  }
  if (!b.empty()) b.line(0, "}");
}

// The field type is read through the FieldView, while format and decimalPlaces are read from its
// JSON.
void generate_numeric_init_js(std::string& out, std::span<const FieldView> fields) {
  TextBuilder b(out);
  for (const FieldView& f : fields) {
    const JsonValue& field = f.json;
    if (!field.is_object() || !f.type_is("number")) continue;
    if (b.empty()) b.line(0, "function initNumericInput() {");
    const std::string& id = f.id;
    const std::string_view format = text_member(field, "format");
    // Only "currency" and "number" pick a formatter; an empty view means the plain block is used.
    const std::string_view formatter = format == "currency" ? "formatCurrency"
                                       : format == "number" ? "formatNumber"
                                                            : std::string_view();
    // A missing decimalPlaces counts as 0, and zero or negative values take the whole-number
    // block. For example, format "number" with decimalPlaces 2 gives formatNumber(num, 2).
    const std::int64_t places = integer_member(field, "decimalPlaces").value_or(0);
    if (formatter.empty()) add_plain_block(b, id);
    else if (places > 0) add_decimal_block(b, id, formatter, places);
    else add_integer_block(b, id, formatter);
    b.blank();
  }
  if (!b.empty()) b.line(0, "}");
}

// Convenience form for raw JSON fields: it builds the field views and returns a fresh string.
std::string generate_text_case_init_js(std::span<const JsonValue> fields) {
  std::string out;
  generate_text_case_init_js(out, field_views(fields));
  return out;
}

std::string generate_numeric_init_js(std::span<const JsonValue> fields) {
  std::string out;
  generate_numeric_init_js(out, field_views(fields));
  return out;
}

}  // namespace mivora
