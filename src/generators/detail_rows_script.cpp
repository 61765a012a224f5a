// Pieces 2 to 6 of a section script: the row state, drawing the items table, and adding,
// removing and editing rows (with the calculated columns of a row kept up to date).

#include <string_view>

#include "core/text_case.h"
#include "generators/detail_script_parts.h"
#include "generators/escaping.h"

namespace mivora::detail_section {

namespace {

std::string trim(std::string_view s) {
  const char* blanks = " \t\n\r\f\v";
  std::size_t begin = s.find_first_not_of(blanks);
  if (begin == std::string_view::npos) return {};
  std::size_t end = s.find_last_not_of(blanks);
  return std::string(s.substr(begin, end - begin + 1));
}

// Only a product of two fields of the same row is supported ("qty * unit_price").
struct Product {
  std::string left;
  std::string right;
};

bool split_product(std::string_view formula, Product* out) {
  constexpr std::string_view kTimes = " * ";
  std::size_t first = formula.find(kTimes);
  if (first == std::string_view::npos) return false;
  if (formula.find(kTimes, first + kTimes.size()) != std::string_view::npos) return false;
  out->left = trim(formula.substr(0, first));
  out->right = trim(formula.substr(first + kTimes.size()));
  return true;
}

std::string add_row_default(const JsonValue& field) {
  std::string_view type = text_of(field, "type");
  if (type == "checkbox") return truthy(field, "defaultValue") ? "true" : "false";
  if (type == "number") return "0";
  const JsonValue& data_source = member_of(field, "dataSource");
  if (type == "select" && text_of(data_source, "type") == "static") {
    const JsonArray& options = array_of(data_source, "options");
    std::string_view first = options.empty() ? std::string_view() : text_of(options[0], "value");
    return "'" + js_string_escape(first) + "'";
  }
  return "''";
}

}  // namespace

std::string state_js(const ScriptContext& ctx) {
  const std::string& c = ctx.names.camel;
  return "// ──── Detail State: " + js_comment_escape(ctx.names.title) + " ────\n" + "var " + c + "Items = [];\n" + "var " + c +
         "OriginalIds = [];\n";
}

std::string render_table_js(const ScriptContext& ctx) {
  const std::string& P = ctx.names.pascal;
  const std::string& c = ctx.names.camel;
  const std::string& k = ctx.names.kebab;
  std::string cells;
  const std::string indent(16, ' ');
  // Line numbers may come from a loaded record, so they are escaped like any back-end value.
  cells += indent + "'<td class=\"text-center text-gray-500 fw-bold\">' + escapeHtml(item.line_number) + '</td>' +\n";
  bool has_dynamic_lookup = false;
  for (const JsonValue& field : ctx.fields) {
    cells += indent + row_cell_js(ctx, field) + "\n";
    if (is_dynamic_lookup(field)) has_dynamic_lookup = true;
  }
  if (ctx.style == MarkupStyle::Metronic) {
    cells += indent + "'<td><button type=\"button\" class=\"btn btn-icon btn-sm btn-light-danger\" onclick=\"remove" + P +
             "Row(' + index + ')\" title=\"Remove\"><i class=\"ki-outline ki-trash fs-4\"></i></button></td>' +\n";
  } else {
    cells += indent + "'<td><button type=\"button\" class=\"btn btn-sm btn-danger\" onclick=\"remove" + P +
             "Row(' + index + ')\" title=\"Remove\">X</button></td>' +\n";
  }

  std::string out;
  out += "function render" + P + "Table() {\n";
  out += "    var tbody = $('#" + k + "-body');\n";
  out += "    tbody.empty();\n";
  out += "\n";
  out += "    if (" + c + "Items.length === 0) {\n";
  out += "        $('#" + k + "-empty').show();\n";
  out += "        $('#" + k + "-footer').hide();\n";
  out += "        return;\n";
  out += "    }\n";
  out += "\n";
  out += "    $('#" + k + "-empty').hide();\n";
  out += "    $('#" + k + "-footer').show();\n";
  out += "\n";
  out += "    " + c + "Items.forEach(function(item, index) {\n";
  out += "        var row = '<tr>' +\n";
  out += cells;
  out += "            '</tr>';\n";
  out += "        tbody.append(row);\n";
  out += "    });";
  // New select elements need Select2 after every draw.
  if (has_dynamic_lookup) out += "\n    init" + P + "DynamicSelect2();";
  out += "\n}\n";
  return out;
}

std::string add_row_js(const ScriptContext& ctx) {
  const std::string& P = ctx.names.pascal;
  const std::string& c = ctx.names.camel;
  std::string defaults;
  for (const JsonValue& field : ctx.fields) {
    if (!defaults.empty()) defaults += ",\n";
    defaults += "        " + std::string(text_of(field, "name")) + ": " + add_row_default(field);
  }
  std::string out;
  out += "function add" + P + "Row() {\n";
  out += "    var lineNumber = " + c + "Items.length + 1;\n";
  out += "    " + c + "Items.push({\n";
  out += "        " + js_property_name(ctx.names.primary_key) + ": null,\n";
  out += "        line_number: lineNumber,\n";
  if (!defaults.empty()) out += defaults + "\n";
  out += "    });\n";
  out += "    render" + P + "Table();\n";
  out += "    recalculate" + P + "Totals();\n";
  out += "}\n";
  return out;
}

std::string remove_row_js(const ScriptContext& ctx) {
  const std::string& P = ctx.names.pascal;
  const std::string& c = ctx.names.camel;
  return "function remove" + P + "Row(index) {\n" + "    " + c + "Items.splice(index, 1);\n" + "    " + c +
         "Items.forEach(function(item, i) { item.line_number = i + 1; });\n" + "    render" + P + "Table();\n" +
         "    recalculate" + P + "Totals();\n" + "}\n";
}

std::string update_field_js(const ScriptContext& ctx) {
  const std::string& P = ctx.names.pascal;
  const std::string& c = ctx.names.camel;
  const std::string& k = ctx.names.kebab;
  std::string out;
  out += "function update" + P + "Field(index, field, value) {\n";
  out += "    if (index < 0 || index >= " + c + "Items.length) return;\n";
  out += "    " + c + "Items[index][field] = value;";
  for (const JsonValue& field : ctx.fields) {
    if (!truthy(field, "calculated")) continue;
    Product product;
    if (!split_product(text_of(field, "formula"), &product)) continue;
    const FieldNames f = field_names(field);
    const std::string& a = product.left;
    const std::string& b = product.right;
    out += "\n    if (field === '" + js_string_escape(a) + "' || field === '" + js_string_escape(b) + "') {";
    // The operands are free text of the formula, not checked names.
    out += "\n        var _a = parseFloat(" + c + "Items[index]" + js_member_access(a) + ") || 0;";
    out += "\n        var _b = parseFloat(" + c + "Items[index]" + js_member_access(b) + ") || 0;";
    out += "\n        " + c + "Items[index]." + f.name + " = _a * _b;";
    out += "\n        // Update calculated cell in DOM";
    out += "\n        var $row = $('#" + k + "-body tr').eq(index);";
    out += "\n        $row.find('.cell-" + f.kebab + "').text(" + formatter_of(field) + "(" + c + "Items[index]." +
           f.name + ", " + std::to_string(decimal_places(field)) + "));";
    out += "\n    }";
  }
  out += "\n    recalculate" + P + "Totals();\n";
  out += "}\n";
  return out;
}

}  // namespace mivora::detail_section
