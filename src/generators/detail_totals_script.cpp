// Pieces 7 to 13 of a section script: summary totals, and the functions through which the
// page moves a record's rows in and out (collect for saving, load, validate, clear, view
// mode) plus the Add Item binding.


#include <string_view>

#include "core/unicode_text.h"
#include "generators/detail_script_parts.h"
#include "generators/escaping.h"

namespace mivora::detail_section {

namespace {

bool is_number_field(const JsonValue& field) { return text_of(field, "type") == "number"; }

// The value a row sends for a field: numbers parsed (0 when unreadable), other values with
// the empty text for falsy ones.
std::string sent_value(const JsonValue& field, const std::string& name) {
  if (is_number_field(field)) return name + ": parseFloat(item." + name + ") || 0";
  return name + ": item." + name + " || ''";
}

std::string join(const std::vector<std::string>& lines, std::string_view separator) {
  std::string out;
  for (const std::string& line : lines) {
    if (&line != &lines.front()) out += separator;
    out += line;
  }
  return out;
}

std::string collect_item_lines(const ScriptContext& ctx) {
  std::vector<std::string> lines;
  for (const JsonValue& field : ctx.fields) {
    lines.push_back("            " + sent_value(field, std::string(text_of(field, "name"))));
  }
  lines.push_back("            line_number: item.line_number");
  return join(lines, ",\n");
}

}  // namespace

std::string recalculate_totals_js(const ScriptContext& ctx) {
  const std::string& P = ctx.names.pascal;
  const std::string& c = ctx.names.camel;
  const std::string& k = ctx.names.kebab;
  const JsonValue& summary = member_of(ctx.detail, "summary");
  std::string out;
  out += "function recalculate" + P + "Totals() {\n";
  out += "    var totalItems = " + c + "Items.length;\n";
  const std::string_view qty = text_of(summary, "totalQtyField");
  if (!qty.empty()) {
    const std::string q(qty);
    const std::string dp = std::to_string(field_decimal_places(ctx.fields, q));
    out += "    var totalQty = 0;\n";
    out += "    " + c + "Items.forEach(function(item) { totalQty += parseFloat(item" + js_member_access(q) + ") || 0; });\n";
    out += "    $('#" + k + "-summary-total-qty').text(formatNumber(totalQty, " + dp + "));\n";
  }
  const std::string_view grand = text_of(summary, "grandTotalField");
  if (!grand.empty()) {
    const std::string g(grand);
    const std::string dp = std::to_string(field_decimal_places(ctx.fields, g));
    out += "    var grandTotal = 0;\n";
    out += "    " + c + "Items.forEach(function(item) { grandTotal += parseFloat(item" + js_member_access(g) + ") || 0; });\n";
    out += "    $('#" + k + "-summary-grand-total').text(formatCurrency(grandTotal, " + dp + "));\n";
    // The page's own record total; with several sections the last recalculation shows.
    out += "    $('#footer-grand-total').text(formatCurrency(grandTotal, " + dp + "));\n";
  }
  if (truthy(summary, "totalItems")) out += "    $('#" + k + "-summary-total-items').text(totalItems);\n";
  out += "}\n";
  return out;
}

std::string collect_items_js(const ScriptContext& ctx) {
  const std::string& P = ctx.names.pascal;
  const std::string& c = ctx.names.camel;
  // The rows' key is a back-end column, read and named the way any payload key is.
  const std::string pk_member = js_member_access(ctx.names.primary_key);
  const std::string pk_name = js_property_name(ctx.names.primary_key);
  const std::string items = collect_item_lines(ctx);
  std::string out;
  out += "function collect" + P + "Items(isEdit) {\n";
  out += "    if (!isEdit) {\n";
  out += "        // CREATE mode — flat array\n";
  out += "        return " + c + "Items.map(function(item) {\n";
  out += "            return {\n";
  out += items + "\n";
  out += "            };\n";
  out += "        });\n";
  out += "    }\n";
  out += "\n";
  out += "    // UPDATE mode — split into update/insert/delete\n";
  out += "    var updateItems = [];\n";
  out += "    var insertItems = [];\n";
  out += "    var currentIds = [];\n";
  out += "\n";
  out += "    " + c + "Items.forEach(function(item) {\n";
  out += "        var itemData = {\n";
  out += items + "\n";
  out += "        };\n";
  out += "        if (item" + pk_member + ") {\n";
  out += "            itemData" + pk_member + " = item" + pk_member + ";\n";
  out += "            updateItems.push(itemData);\n";
  out += "            currentIds.push(item" + pk_member + ");\n";
  out += "        } else {\n";
  out += "            insertItems.push(itemData);\n";
  out += "        }\n";
  out += "    });\n";
  out += "\n";
  out += "    var deleteItems = " + c + "OriginalIds\n";
  out += "        .filter(function(id) { return currentIds.indexOf(id) === -1; })\n";
  out += "        .map(function(id) { return { " + pk_name + ": id }; });\n";
  out += "\n";
  out += "    return { update: updateItems, insert: insertItems, delete: deleteItems };\n";
  out += "}\n";
  return out;
}

std::string load_items_js(const ScriptContext& ctx) {
  const std::string& P = ctx.names.pascal;
  const std::string& c = ctx.names.camel;
  const std::string pk_member = js_member_access(ctx.names.primary_key);
  std::vector<std::string> lines;
  lines.push_back("            " + js_property_name(ctx.names.primary_key) + ": item" + pk_member + " || null");
  lines.push_back("            line_number: item.line_number || (i + 1)");
  for (const JsonValue& field : ctx.fields) {
    lines.push_back("            " + sent_value(field, std::string(text_of(field, "name"))));
    // A dynamic lookup shows its stored caption until Select2 fetches the list.
    const std::string_view display = is_dynamic_lookup(field) ? dynamic_display_key(field) : std::string_view();
    if (!display.empty()) {
      lines.push_back("            " + js_property_name(display) + ": item" + js_member_access(display) + " || ''");
    }
  }
  std::string out;
  out += "function load" + P + "Items(dataArray) {\n";
  out += "    " + c + "Items = [];\n";
  out += "    " + c + "OriginalIds = [];\n";
  out += "    if (!dataArray || !Array.isArray(dataArray)) return;\n";
  out += "\n";
  out += "    dataArray.forEach(function(item, i) {\n";
  out += "        " + c + "Items.push({\n";
  out += join(lines, ",\n") + "\n";
  out += "        });\n";
  out += "        if (item" + pk_member + ") {\n";
  out += "            " + c + "OriginalIds.push(item" + pk_member + ");\n";
  out += "        }\n";
  out += "    });\n";
  out += "\n";
  out += "    render" + P + "Table();\n";
  out += "    recalculate" + P + "Totals();\n";
  out += "}\n";
  return out;
}

std::string validate_items_js(const ScriptContext& ctx) {
  const std::string& P = ctx.names.pascal;
  const std::string& c = ctx.names.camel;
  std::string checks;
  for (const JsonValue& field : ctx.fields) {
    if (!truthy(field, "required")) continue;
    const std::string n(text_of(field, "name"));
    const std::string label = js_string_escape(text_of(field, "label"));
    if (is_number_field(field)) {
      checks += "        if (!item." + n + " || parseFloat(item." + n + ") <= 0) {\n";
      checks += "            showNotification('warning', '" + label + " Required', 'Row ' + (index + 1) + ': " + label +
                " must be greater than 0.');\n";
    } else {
      checks += "        if (!item." + n + ") {\n";
      checks += "            showNotification('warning', '" + label + " Required', 'Row ' + (index + 1) +" +
                " ': Please fill in " + label + ".');\n";
    }
    checks += "            isValid = false;\n";
    checks += "        }\n";
  }
  const std::string title = js_string_escape(unicode_lower(ctx.names.title));
  std::string out;
  out += "function validate" + P + "Items() {\n";
  out += "    if (" + c + "Items.length === 0) {\n";
  out += "        showNotification('warning', 'Item Required', 'At least 1 " + title + " must be added.');\n";
  out += "        return false;\n";
  out += "    }\n";
  out += "\n";
  out += "    var isValid = true;\n";
  out += "    " + c + "Items.forEach(function(item, index) {\n";
  out += checks;
  out += "    });\n";
  out += "\n";
  out += "    return isValid;\n";
  out += "}\n";
  return out;
}

std::string clear_items_js(const ScriptContext& ctx) {
  const std::string& P = ctx.names.pascal;
  const std::string& c = ctx.names.camel;
  return "function clear" + P + "Items() {\n" + "    " + c + "Items = [];\n" + "    " + c + "OriginalIds = [];\n" +
         "    render" + P + "Table();\n" + "    recalculate" + P + "Totals();\n" + "}\n";
}

std::string apply_view_mode_js(const ScriptContext& ctx) {
  const std::string& P = ctx.names.pascal;
  const std::string& k = ctx.names.kebab;
  return "function apply" + P + "ViewMode() {\n" + "    $('#" + k + "-table input, #" + k +
         "-table select').prop('disabled', true);\n" + "    $('#" + k + "-table .btn-light-danger, #" + k +
         "-table .btn-danger').hide();\n" + "    $('#btn-add-" + k + "').hide();\n" + "}\n";
}

std::string add_button_binding_js(const ScriptContext& ctx) {
  return "// Event binding: Add Item button\n"
         "$(document).ready(function() {\n"
         "    $('#btn-add-" +
         ctx.names.kebab +
         "').on('click', function() {\n"
         "        add" +
         ctx.names.pascal +
         "Row();\n"
         "    });\n"
         "});\n";
}

}  // namespace mivora::detail_section
