// One table cell per field of a section row, written as one line of the single-quoted
// string concatenation that render{P}Table builds. Payload texts that land in these
// strings are HTML-escaped for the markup and then made safe for the quotes around them.

#include <string_view>

#include "generators/detail_script_parts.h"
#include "generators/escaping.h"

namespace mivora::detail_section {

namespace {

struct CellClasses {
  const char* input;
  const char* select;
};

CellClasses classes_of(MarkupStyle style) {
  if (style == MarkupStyle::Metronic) return {"form-control form-control-solid", "form-select form-select-solid"};
  return {"form-input", "form-select"};
}

std::string calculated_cell_class(MarkupStyle style, const FieldNames& f) {
  if (style == MarkupStyle::Metronic) return "cell-" + f.kebab + " fw-bold text-end";
  return "cell-" + f.kebab + " cell-calculated";
}

// A select fed from its own `dataSource.options`. Selects whose source is neither static
// nor api get this cell too: no lookup function exists for them.
std::string static_options_cell(const ScriptContext& ctx, const JsonValue& field, const FieldNames& f,
                                const std::string& w) {
  std::string options = "'<option value=\"\">-- Select --</option>' + ";
  for (const JsonValue& option : array_of(member_of(field, "dataSource"), "options")) {
    std::string_view value = text_of(option, "value");
    options += "'<option value=\"" + js_html_escape(value) + "\"' + (String(item." + f.name + ") === '" +
               js_string_escape(value) + "' ? ' selected' : '') + '>" + js_html_escape(text_of(option, "text")) +
               "</option>' + ";
  }
  return "'<td" + w + "><select class=\"" + classes_of(ctx.style).select + "\" onchange=\"update" +
         ctx.names.pascal + "Field(' + index + ', \\'" + f.name + "\\', this.value)\">' + " + options +
         "'</select></td>' +";
}

std::string dynamic_lookup_cell(const ScriptContext& ctx, const JsonValue& field, const FieldNames& f,
                                const std::string& w) {
  // The caption's column is a lookup column, not a checked name.
  const std::string_view display = dynamic_display_key(field);
  const std::string caption = display.empty() ? "item." + f.name : "item" + js_member_access(display);
  // The stored value comes from the back end: escaped before it becomes an attribute.
  return "'<td" + w + "><select class=\"" + classes_of(ctx.style).select + " select-" + f.kebab +
         "\" data-index=\"' + index + '\">' + (item." + f.name + " ? '<option value=\"' + escapeHtml(item." +
         f.name + ") + '\" selected>' + escapeHtml(" + caption +
         " || '') + '</option>' : '<option value=\"\">-- Select --</option>') + '</select></td>' +";
}

std::string static_lookup_cell(const ScriptContext& ctx, const FieldNames& f, const std::string& w) {
  return "'<td" + w + "><select class=\"" + classes_of(ctx.style).select + "\" onchange=\"update" +
         ctx.names.pascal + "Field(' + index + ', \\'" + f.name + "\\', this.value)\">' + build" + f.pascal +
         "Options(item." + f.name + ") + '</select></td>' +";
}

// Whole numbers are reformatted on every keystroke, which is safe because every digit
// typed stays a digit of the integer.
std::string integer_cell(const ScriptContext& ctx, const JsonValue& field, const FieldNames& f,
                         const std::string& w) {
  const std::string fmt = formatter_of(field);
  const std::string dp = std::to_string(decimal_places(field));
  return "'<td" + w + "><input type=\"text\" class=\"" + classes_of(ctx.style).input +
         " text-end\" value=\"' + (item." + f.name + " ? " + fmt + "(item." + f.name + ", " + dp +
         ") : '') + '\" placeholder=\"0\" inputmode=\"numeric\" autocomplete=\"off\" oninput=\"this.value = " +
         fmt + "(this.value.replace(/[^0-9]/g, \\'\\'), " + dp + "); update" + ctx.names.pascal +
         "Field(' + index + ', \\'" + f.name + "\\', parseNumber(this.value))\"></td>' +";
}

// With decimal places, formatting while typing would turn the padded decimals into digits
// ("5" shows "5.00", a typed "0" then reads 5000). So typing only filters (digits, one
// decimal separator, at most dp decimals), leaving the field formats, entering it shows
// the bare number, as the form's own numeric inputs do.
std::string decimal_cell(const ScriptContext& ctx, const JsonValue& field, const FieldNames& f,
                         const std::string& w) {
  const std::string fmt = formatter_of(field);
  const std::string dp = std::to_string(decimal_places(field));
  return "'<td" + w + "><input type=\"text\" class=\"" + classes_of(ctx.style).input +
         " text-end\" value=\"' + (item." + f.name + " ? " + fmt + "(item." + f.name + ", " + dp +
         ") : '') + '\" placeholder=\"0\" inputmode=\"decimal\" autocomplete=\"off\"" +
         " oninput=\"var p = this.value.split(DECIMAL_SEP).map(function(s) { return s.replace(/[^0-9]/g, \\'\\'); });" +
         " this.value = p.length > 1 ? p[0] + DECIMAL_SEP + p.slice(1).join(\\'\\').substring(0, " + dp +
         ") : p[0]; update" + ctx.names.pascal + "Field(' + index + ', \\'" + f.name +
         "\\', parseNumber(this.value))\"" +
         " onfocus=\"var num = parseNumber(this.value); if (num) this.value = num.toString().replace(\\'.\\', DECIMAL_SEP);\"" +
         " onblur=\"var num = parseNumber(this.value); this.value = num ? " + fmt + "(num, " + dp +
         ") : \\'\\';\"></td>' +";
}

std::string text_case_attrs(std::string_view text_case) {
  if (text_case == "uppercase")
    return R"( style=\"text-transform:uppercase\" oninput=\"this.value=this.value.toUpperCase();\")";
  if (text_case == "lowercase")
    return R"( style=\"text-transform:lowercase\" oninput=\"this.value=this.value.toLowerCase();\")";
  if (text_case == "initcap")
    return R"( oninput=\"this.value=this.value.replace(/\\b\\w/g, function(c){return c.toUpperCase();});\")";
  return {};
}

std::string maxlength_attr(const JsonValue& field) {
  const JsonValue& v = member_of(field, "maxlength");
  if (v.is_number() && is_truthy(v)) return " maxlength=\"" + json_display_text(v) + "\"";
  if (v.is_string() && !v.as_string().empty()) return " maxlength=\"" + js_html_escape(v.as_string()) + "\"";
  return {};
}

std::string text_cell(const ScriptContext& ctx, const JsonValue& field, const FieldNames& f, const std::string& w) {
  return "'<td" + w + "><input type=\"text\" class=\"" + classes_of(ctx.style).input + "\" value=\"' + escapeHtml(item." +
         f.name + " || '') + '\" placeholder=\"" + js_html_escape(text_of(field, "placeholder")) + "\"" +
         maxlength_attr(field) + text_case_attrs(text_of(field, "textCase")) + " onchange=\"update" +
         ctx.names.pascal + "Field(' + index + ', \\'" + f.name + "\\', this.value)\"></td>' +";
}

}  // namespace

std::string row_cell_js(const ScriptContext& ctx, const JsonValue& field) {
  const FieldNames f = field_names(field);
  const std::string w = js_string_escape(width_style_attr(field));
  const std::string_view type = text_of(field, "type");

  if (truthy(field, "calculated") && truthy(field, "readonly")) {
    return "'<td" + w + " class=\"" + calculated_cell_class(ctx.style, f) + "\">' + " + formatter_of(field) +
           "((parseFloat(item." + f.name + ") || 0), " + std::to_string(decimal_places(field)) + ") + '</td>' +";
  }
  if (type == "select") {
    if (!is_api_select(field)) return static_options_cell(ctx, field, f, w);
    if (is_dynamic_lookup(field)) return dynamic_lookup_cell(ctx, field, f, w);
    return static_lookup_cell(ctx, f, w);
  }
  if (type == "number") {
    return decimal_places(field) > 0 ? decimal_cell(ctx, field, f, w) : integer_cell(ctx, field, f, w);
  }
  return text_cell(ctx, field, f, w);
}

}  // namespace mivora::detail_section
