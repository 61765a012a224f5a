// One table cell per field of a section row, written as one line of the single-quoted
// string concatenation that render{P}Table builds. Payload texts that land in these
// strings are HTML-escaped for the markup and then made safe for the quotes around them.

#include <string_view>

#include "generators/detail_script_parts.h"

namespace mivora::detail_section {

namespace {

struct CellClasses {
  std::string_view input;
  std::string_view select;
};

CellClasses classes_of(MarkupStyle style) {
  if (style == MarkupStyle::Metronic) return {"form-control form-control-solid", "form-select form-select-solid"};
  return {"form-input", "form-select"};
}

// The opening "'<td" with the column's width, made safe for the quotes around the string.
struct CellStart {
  std::string_view width;
};

void append_piece(std::string& out, CellStart cell) {
  out += "'<td";
  if (cell.width.empty()) return;
  out += " style=\"width:";
  append_js_html_escaped(out, cell.width);
  out += '"';
}

// The change handler's call: update{P}Field(' + index + ', \'name\', ...
struct UpdateCall {
  const ScriptContext& ctx;
  std::string_view name;
};

void append_piece(std::string& out, UpdateCall call) {
  out += "update";
  out += call.ctx.names.pascal;
  out += "Field(' + index + ', \\'";
  out += call.name;
  out += "\\', ";
}

// The class that marks a field's cell for its formula: the read-only cell of a calculated
// field, and the input of one the user may also type in (the formula refreshes it when its
// operands change).
struct CalculatedMark {
  const JsonValue& field;
  std::string_view name;
};

void append_piece(std::string& out, CalculatedMark mark) {
  if (!truthy_member(mark.field, "calculated")) return;
  out += " cell-";
  append_snake_to_kebab(out, mark.name);
}

// A select fed from its own `dataSource.options`. Selects whose source is neither static
// nor api get this cell too: no lookup function exists for them.
void static_options_cell(TextBuilder& b, const ScriptContext& ctx, const JsonValue& field, std::string_view name,
                         CellStart td) {
  b.add(td, "><select class=\"", classes_of(ctx.style).select, "\" onchange=\"", UpdateCall{ctx, name},
        "this.value)\">' + '<option value=\"\">-- Select --</option>' + ");
  for (const JsonValue& option : array_member(member_or_null(field, "dataSource"), "options")) {
    const std::string_view value = text_member(option, "value");
    b.add("'<option value=\"", js_html(value), "\"' + (String(item.", name, ") === '", js_text(value),
          "' ? ' selected' : '') + '>", js_html(text_member(option, "text")), "</option>' + ");
  }
  b.add("'</select></td>' +");
}

void dynamic_lookup_cell(TextBuilder& b, const ScriptContext& ctx, const JsonValue& field, std::string_view name,
                         CellStart td) {
  // The caption's column is a lookup column, not a checked name.
  const std::string_view display = dynamic_display_key(field);
  // The stored value comes from the back end: escaped before it becomes an attribute.
  b.add(td, "><select class=\"", classes_of(ctx.style).select, " select-", kebab(name),
        "\" data-index=\"' + index + '\">' + (item.", name, " ? '<option value=\"' + escapeHtml(item.", name,
        ") + '\" selected>' + escapeHtml(");
  if (display.empty()) b.add("item.", name);
  else b.add("item", member_access(display));
  b.add(" || '') + '</option>' : '<option value=\"\">-- Select --</option>') + '</select></td>' +");
}

void static_lookup_cell(TextBuilder& b, const ScriptContext& ctx, std::string_view name, CellStart td) {
  b.add(td, "><select class=\"", classes_of(ctx.style).select, "\" onchange=\"", UpdateCall{ctx, name},
        "this.value)\">' + build", pascal(name), "Options(item.", name, ") + '</select></td>' +");
}

// Whole numbers are reformatted on every keystroke, which is safe because every digit
// typed stays a digit of the integer.
void integer_cell(TextBuilder& b, const ScriptContext& ctx, const JsonValue& field, std::string_view name,
                  CellStart td) {
  const std::string_view fmt = formatter_of(field);
  const std::int64_t dp = decimal_places(field);
  b.add(td, "><input type=\"text\" class=\"", classes_of(ctx.style).input, " text-end", CalculatedMark{field, name},
        "\" value=\"' + escapeHtml(item.", name, " ? ", fmt, "(item.", name, ", ", dp,
        ") : '') + '\" placeholder=\"0\" inputmode=\"numeric\" autocomplete=\"off\" oninput=\"this.value = ", fmt,
        "(this.value.replace(/[^0-9]/g, \\'\\'), ", dp, "); ", UpdateCall{ctx, name},
        "parseNumber(this.value))\"></td>' +");
}

// With decimal places, formatting while typing would turn the padded decimals into digits
// ("5" shows "5.00", a typed "0" then reads 5000). So typing only filters (digits, one
// decimal separator, at most dp decimals), leaving the field formats, entering it shows
// the bare number, as the form's own numeric inputs do.
void decimal_cell(TextBuilder& b, const ScriptContext& ctx, const JsonValue& field, std::string_view name,
                  CellStart td) {
  const std::string_view fmt = formatter_of(field);
  const std::int64_t dp = decimal_places(field);
  b.add(td, "><input type=\"text\" class=\"", classes_of(ctx.style).input, " text-end", CalculatedMark{field, name},
        "\" value=\"' + escapeHtml(item.", name, " ? ", fmt, "(item.", name, ", ", dp,
        ") : '') + '\" placeholder=\"0\" inputmode=\"decimal\" autocomplete=\"off\""
        " oninput=\"var p = this.value.split(DECIMAL_SEP).map(function(s) { return s.replace(/[^0-9]/g, \\'\\'); });"
        " this.value = p.length > 1 ? p[0] + DECIMAL_SEP + p.slice(1).join(\\'\\').substring(0, ",
        dp, ") : p[0]; ", UpdateCall{ctx, name},
        "parseNumber(this.value))\""
        " onfocus=\"var num = parseNumber(this.value); if (num) this.value = num.toString().replace(\\'.\\', "
        "DECIMAL_SEP);\""
        " onblur=\"var num = parseNumber(this.value); this.value = num ? ",
        fmt, "(num, ", dp, ") : \\'\\';\"></td>' +");
}

std::string_view text_case_attrs(std::string_view text_case) {
  if (text_case == "uppercase")
    return R"( style=\"text-transform:uppercase\" oninput=\"this.value=this.value.toUpperCase();\")";
  if (text_case == "lowercase")
    return R"( style=\"text-transform:lowercase\" oninput=\"this.value=this.value.toLowerCase();\")";
  if (text_case == "initcap")
    return R"( oninput=\"this.value=this.value.replace(/\\b\\w/g, function(c){return c.toUpperCase();});\")";
  return {};
}

void add_maxlength(TextBuilder& b, const JsonValue& field) {
  const JsonValue& v = member_or_null(field, "maxlength");
  if (v.is_number() && is_truthy(v)) b.add(" maxlength=\"", attribute(v), '"');
  else if (v.is_string() && !v.as_string().empty()) b.add(" maxlength=\"", js_html(v.as_string()), '"');
}

void text_cell(TextBuilder& b, const ScriptContext& ctx, const JsonValue& field, std::string_view name, CellStart td) {
  b.add(td, "><input type=\"text\" class=\"", classes_of(ctx.style).input, CalculatedMark{field, name},
        "\" value=\"' + escapeHtml(item.", name,
        " || '') + '\" placeholder=\"", js_html(text_member(field, "placeholder")), '"');
  add_maxlength(b, field);
  b.add(text_case_attrs(text_member(field, "textCase")), " onchange=\"", UpdateCall{ctx, name},
        "this.value)\"></td>' +");
}

}  // namespace

void add_row_cell(std::string& out, const ScriptContext& ctx, const JsonValue& field) {
  TextBuilder b(out);
  const std::string_view name = text_member(field, "name");
  const CellStart td{text_member(field, "width")};
  const std::string_view type = text_member(field, "type");

  if (truthy_member(field, "calculated") && truthy_member(field, "readonly")) {
    b.add(td, " class=\"cell-", kebab(name),
          ctx.style == MarkupStyle::Metronic ? " fw-bold text-end" : " cell-calculated", "\">' + escapeHtml(", formatter_of(field),
          "((parseFloat(item.", name, ") || 0), ", decimal_places(field), ")) + '</td>' +");
  } else if (type == "select") {
    if (!is_api_select(field)) static_options_cell(b, ctx, field, name, td);
    else if (is_dynamic_lookup(field)) dynamic_lookup_cell(b, ctx, field, name, td);
    else static_lookup_cell(b, ctx, name, td);
  } else if (type == "number") {
    if (decimal_places(field) > 0) decimal_cell(b, ctx, field, name, td);
    else integer_cell(b, ctx, field, name, td);
  } else {
    text_cell(b, ctx, field, name, td);
  }
}

}  // namespace mivora::detail_section
