/*
 * Checks the text that generate_detail_js writes for one detail section: derived names, lookup
 * loaders, each kind of row cell, new-row defaults, formula and totals code, save and load
 * mapping, and validation messages. Golden files cover the rich fixture in both markup styles. The
 * file also pins field_decimal_places, width_style_attr and generate_detail_lookup_init_js. Most
 * tests wrap one field in a detail with one_field, and field_cell then cuts that field's row cell
 * out of the script by the fixed line-number cell that comes just before it.
 */
#include "generators/detail_script.h"

#include <gtest/gtest.h>

#include "../support/text.h"
#include "detail_test_support.h"
#include "generators/detail_fields.h"
#include "generators/detail_lookup.h"

namespace mivora {
namespace {

using detail_test::expect_golden;
using detail_test::fixture;
using detail_test::parse;
using test_support::contains;

// A detail with one field, the given JSON object, and a primary key.
JsonValue one_field(std::string_view field_json) {
  // The field text is pasted into the array unparsed, so it may be any JSON value, such as 42 or
  // null. It may also hold several fields separated by commas, as the collect-and-load test
  // passes.
  return parse(std::string(R"~({"detailId": "order_items", "primaryKey": "id", "fields": [)~") +
               std::string(field_json) + "]}");
}

// The row-cell line that render{P}Table writes for the detail's only field.
std::string field_cell(MarkupStyle style, std::string_view field_json) {
  const std::string js = generate_detail_js(style, one_field(field_json));
  // The line-number cell ends its line, and the first field's cell starts the next, indented
  // sixteen spaces; the result runs to the end of that line. With no such cell the text '<no
  // cell>' comes back, so a test fails on a readable mismatch.
  const std::string start = "fw-bold\">' + escapeHtml(item.line_number) + '</td>' +\n" + std::string(16, ' ');
  std::size_t from = js.find(start);
  if (from == std::string::npos) return "<no cell>";
  from += start.size();
  return js.substr(from, js.find('\n', from) - from);
}

// Both styles are compared with golden files, so any change to the generated rich script shows in
// the comparison.
TEST(DetailScript, RichScriptMatchesGoldenInBothMarkups) {
  const JsonValue detail = fixture("detail_rich.json");
  expect_golden("detail_rich_script_basic.js", generate_detail_js(MarkupStyle::Basic, detail));
  expect_golden("detail_rich_script_metronic.js", generate_detail_js(MarkupStyle::Metronic, detail));
}

TEST(DetailScript, WithoutLookupsStartsWithEmptyPieceAndState) {
  // Without lookup fields the script opens straight on the state comment and an empty array, and
  // ends with a call adding a first row. An empty detail still gets the comment, with nothing
  // between the two runs of dashes.
  const std::string js = generate_detail_js(MarkupStyle::Basic, parse(R"~({"detailId": "order_items"})~"));
  EXPECT_TRUE(js.starts_with("\n// ──── Detail State: order_items ────\nvar orderItemsItems = [];\n"));
  EXPECT_TRUE(js.ends_with("        addOrderItemsRow();\n    });\n});\n"));
  EXPECT_TRUE(generate_detail_js(MarkupStyle::Basic, parse("{}")).starts_with("\n// ──── Detail State:  ────\n"));
}

TEST(DetailScript, LineBreaksCannotEndTheComments) {
  const std::string js =
      generate_detail_js(MarkupStyle::Basic, parse(R"~({"detailId": "d", "detailTitle": "A\nB\r\nC\u2028D", "fields": [
          {"name": "x\ny", "type": "select", "dataSource": {"type": "api"}}]})~"));
  EXPECT_TRUE(contains(js, "\n// ──── Detail State: A B  C D ────\n"));
  EXPECT_TRUE(js.starts_with("// Lookup data for detail field: x y\n"));
}

TEST(DetailScript, DerivedNames) {
  struct Case {
    const char* detail_id;
    const char* render;
    const char* state;
    const char* body_id;
    const char* drawer;
  };
  // Function and state names are the id in camel case, and element ids are in kebab case. The
  // drawer id drops the id's first word: order_items gives items and po_line_items gives
  // line-items, while the one-word lines stays whole.
  const Case cases[] = {
      {"order_items", "function renderOrderItemsTable()", "var orderItemsItems", "$('#order-items-body')",
       "$('#kt_items_drawer')"},
      {"lines", "function renderLinesTable()", "var linesItems", "$('#lines-body')", "$('#kt_lines_drawer')"},
      {"po_line_items", "function renderPoLineItemsTable()", "var poLineItemsItems", "$('#po-line-items-body')",
       "$('#kt_line-items_drawer')"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.detail_id);
    const std::string js = generate_detail_js(
        MarkupStyle::Metronic,
        parse(
            std::string(R"~({"detailId": ")~") + c.detail_id +
            R"~(", "fields": [{"name": "c", "type": "select", "dataSource": {"type": "api", "lookupMode": "dynamic"}}]})~"));
    EXPECT_TRUE(contains(js, c.render));
    EXPECT_TRUE(contains(js, c.state));
    EXPECT_TRUE(contains(js, c.body_id));
    EXPECT_TRUE(contains(js, c.drawer));
  }
}

TEST(DetailScript, StaticLookupRequestBody) {
  struct Case {
    const char* data_source;
    const char* url_line;
    const char* data_line;
  };
  // Without a select list the request asks for the url followed by _id and _name, so a missing url
  // gives '_id' and '_name', and an empty list falls back the same way. A given list is written
  // without spaces. In the last case the url's apostrophe and backslash are each escaped with a
  // backslash for the single-quoted literal, and no data line is checked.
  const Case cases[] = {
      {R"~({"type": "api", "url": "customer-groups/lookup"})~", "url: API_BASE_URL + '/customer-groups/lookup',",
       R"~(data: JSON.stringify({ select: ["customer_groups_id", "customer_groups_name"] }),)~"},
      {R"~({"type": "api"})~", "url: API_BASE_URL + '/',", R"~(data: JSON.stringify({ select: ["_id", "_name"] }),)~"},
      {R"~({"type": "api", "url": "g", "select": []})~", "url: API_BASE_URL + '/g',",
       R"~(data: JSON.stringify({ select: ["g_id", "g_name"] }),)~"},
      {R"~({"type": "api", "url": "g", "select": ["code", "label"]})~", "url: API_BASE_URL + '/g',",
       R"~(data: JSON.stringify({ select: ["code","label"] }),)~"},
      // A url is a payload text inside a single-quoted literal.
      {R"~({"type": "api", "url": "it's\\here"})~", R"~(url: API_BASE_URL + '/it\'s\\here',)~", nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.data_source);
    const std::string js = generate_detail_js(
        MarkupStyle::Basic, one_field(std::string(R"~({"name": "customer_group", "type": "select", "dataSource": )~") +
                                      c.data_source + "}"));
    // The loader names come from the field name in camel case: customer_group gives
    // customerGroupLookupData, loadCustomerGroupLookup and buildCustomerGroupOptions.
    EXPECT_TRUE(js.starts_with("// Lookup data for detail field: customer_group\nvar customerGroupLookupData = [];\n"));
    EXPECT_TRUE(contains(js, "function loadCustomerGroupLookup(callback) {"));
    EXPECT_TRUE(contains(js, "function buildCustomerGroupOptions(selectedId) {"));
    EXPECT_TRUE(contains(js, std::string("        ") + c.url_line + "\n"));
    if (c.data_line) {
      EXPECT_TRUE(contains(js, std::string("        ") + c.data_line + "\n"));
    }
    // Lookup ids from the back end are escaped before they become an attribute value.
    EXPECT_TRUE(contains(js, "        html += '<option value=\"' + escapeHtml(item.id) + '\"' +\n"));
  }
}

TEST(DetailScript, DynamicLookupDisplayKey) {
  struct Case {
    const char* select;
    const char* change_line;
    const char* cell_caption;
  };
  // When the select list's second entry is a text, it names the display key: ['id', 'name'] stores
  // the chosen text in name and shows item.name. With one entry, or a non-text second one, the
  // text goes to a key named text, and the cell shows the field's own value instead. A dynamic
  // lookup gets an init function rather than a static loader.
  const Case cases[] = {
      {R"~(["id", "name"])~", "orderItemsItems[idx].name = selectedText;", "escapeHtml(item.name || '')"},
      {R"~(["id"])~", "orderItemsItems[idx].text = selectedText;", "escapeHtml(item.customer_id || '')"},
      {R"~(["id", 5])~", "orderItemsItems[idx].text = selectedText;", "escapeHtml(item.customer_id || '')"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.select);
    const std::string field =
        std::string(R"~({"name": "customer_id", "type": "select", "dataSource": {"type": "api",)~") +
        R"~( "url": "customers", "lookupMode": "dynamic", "select": )~" + c.select + "}}";
    const std::string js = generate_detail_js(MarkupStyle::Metronic, one_field(field));
    EXPECT_TRUE(js.starts_with(
        "function initOrderItemsDynamicSelect2() {\n        // Dynamic Select2 AJAX for: customer_id\n"));
    EXPECT_TRUE(contains(js, "                " + std::string(c.change_line) + "\n"));
    EXPECT_TRUE(contains(field_cell(MarkupStyle::Metronic, field), c.cell_caption));
    EXPECT_TRUE(contains(js, "    });\n    initOrderItemsDynamicSelect2();\n}\n"));
    EXPECT_FALSE(contains(js, "loadCustomerIdLookup"));
  }
}

TEST(DetailScript, CellByFieldKind) {
  struct Case {
    MarkupStyle style;
    const char* field;
    const char* cell;
  };
  // Readonly and calculated take any truthy value, 1 and 'yes' included. A read-only calculated
  // field becomes a text cell with a cell-<name> class, which the basic style also marks
  // cell-calculated. Source types other than static and api fall back to the field's own options,
  // and a number option value becomes an empty value. Whole numbers reformat on every key, while
  // decimal cells only filter and reformat on blur. maxlength 40 and '20' are written, but 0 and
  // '' are not, and 'Uppercase' as textCase is ignored.
  const Case
      cases
          [] =
              {
                  {MarkupStyle::Metronic,
                   R"~({"name": "sub_total", "type": "number", "readonly": true, "calculated": true, "format": "currency", "decimalPlaces": 2, "width": "90px"})~",
                   R"~('<td style="width:90px" class="cell-sub-total fw-bold text-end">' + escapeHtml(formatCurrency((parseFloat(item.sub_total) || 0), 2)) + '</td>' +)~"},
                  {MarkupStyle::Basic, R"~({"name": "t", "readonly": 1, "calculated": "yes", "decimalPlaces": -1})~",
                   R"~('<td class="cell-t cell-calculated">' + escapeHtml(formatNumber((parseFloat(item.t) || 0), -1)) + '</td>' +)~"},
                  // A select without a data source offers only the empty choice.
                  {MarkupStyle::Basic, R"~({"name": "u", "type": "select"})~",
                   R"~('<td><select class="form-select" onchange="updateOrderItemsField(' + index + ', \'u\', this.value)">' + '<option value="">-- Select --</option>' + '</select></td>' +)~"},
                  // A source that is neither static nor api has no lookup function: its own options are used.
                  {MarkupStyle::Basic,
                   R"~({"name": "u", "type": "select", "dataSource": {"type": "manual", "options": [{"value": "a", "text": "A"}]}})~",
                   R"~('<td><select class="form-select" onchange="updateOrderItemsField(' + index + ', \'u\', this.value)">' + '<option value="">-- Select --</option>' + '<option value="a"' + (String(item.u) === 'a' ? ' selected' : '') + '>A</option>' + '</select></td>' +)~"},
                  {MarkupStyle::Basic,
                   R"~({"name": "u", "type": "select", "dataSource": {"type": "other", "lookupMode": "dynamic"}})~",
                   R"~('<td><select class="form-select" onchange="updateOrderItemsField(' + index + ', \'u\', this.value)">' + '<option value="">-- Select --</option>' + '</select></td>' +)~"},
                  // Option values and captions: HTML-escaped for the markup, then safe for the quotes.
                  {MarkupStyle::Metronic,
                   R"~({"name": "u", "type": "select", "dataSource": {"type": "static", "options": [{"value": "a'b\\c", "text": "<x>"}, {"value": 3, "text": "Three"}]}})~",
                   R"~('<td><select class="form-select form-select-solid" onchange="updateOrderItemsField(' + index + ', \'u\', this.value)">' + '<option value="">-- Select --</option>' + '<option value="a&#x27;b\\c"' + (String(item.u) === 'a\'b\\c' ? ' selected' : '') + '>&lt;x&gt;</option>' + '<option value=""' + (String(item.u) === '' ? ' selected' : '') + '>Three</option>' + '</select></td>' +)~"},
                  {MarkupStyle::Basic,
                   R"~({"name": "product_id", "type": "select", "dataSource": {"type": "api", "url": "p"}})~",
                   R"~('<td><select class="form-select" onchange="updateOrderItemsField(' + index + ', \'product_id\', this.value)">' + buildProductIdOptions(item.product_id) + '</select></td>' +)~"},
                  {MarkupStyle::Basic,
                   R"~({"name": "customer_id", "type": "select", "dataSource": {"type": "api", "lookupMode": "dynamic", "select": ["id", "name"]}})~",
                   R"~('<td><select class="form-select select-customer-id" data-index="' + index + '">' + (item.customer_id ? '<option value="' + escapeHtml(item.customer_id) + '" selected>' + escapeHtml(item.name || '') + '</option>' : '<option value="">-- Select --</option>') + '</select></td>' +)~"},
                  // A calculated field the user may type in: its input carries the mark the formula fills.
                  {MarkupStyle::Basic, R"~({"name": "line_total", "type": "number", "calculated": true})~",
                   R"~('<td><input type="text" class="form-input text-end cell-line-total" value="' + escapeHtml(item.line_total ? formatNumber(item.line_total, 0) : '') + '" placeholder="0" inputmode="numeric" autocomplete="off" oninput="this.value = formatNumber(this.value.replace(/[^0-9]/g, \'\'), 0); updateOrderItemsField(' + index + ', \'line_total\', parseNumber(this.value))"></td>' +)~"},
                  // Whole numbers format while typing.
                  {MarkupStyle::Basic, R"~({"name": "qty", "type": "number"})~",
                   R"~('<td><input type="text" class="form-input text-end" value="' + escapeHtml(item.qty ? formatNumber(item.qty, 0) : '') + '" placeholder="0" inputmode="numeric" autocomplete="off" oninput="this.value = formatNumber(this.value.replace(/[^0-9]/g, \'\'), 0); updateOrderItemsField(' + index + ', \'qty\', parseNumber(this.value))"></td>' +)~"},
                  // With decimals, typing only filters; leaving the cell formats it.
                  {MarkupStyle::Metronic,
                   R"~({"name": "price", "type": "number", "format": "currency", "decimalPlaces": 2})~", R"~('<td><input type="text" class="form-control form-control-solid text-end" value="' + escapeHtml(item.price ? formatCurrency(item.price, 2) : '') + '" placeholder="0" inputmode="decimal" autocomplete="off" oninput="var p = this.value.split(DECIMAL_SEP).map(function(s) { return s.replace(/[^0-9]/g, \'\'); }); this.value = p.length > 1 ? p[0] + DECIMAL_SEP + p.slice(1).join(\'\').substring(0, 2) : p[0]; updateOrderItemsField(' + index + ', \'price\', parseNumber(this.value))" onfocus="var num = parseNumber(this.value); if (num) this.value = num.toString().replace(\'.\', DECIMAL_SEP);" onblur="var num = parseNumber(this.value); this.value = num ? formatCurrency(num, 2) : \'\';"></td>' +)~"},
                  {MarkupStyle::Basic,
                   R"~({"name": "note", "placeholder": "Say \"hi\" it's", "maxlength": 40, "width": "5\\em"})~",
                   R"~('<td style="width:5\\em"><input type="text" class="form-input" value="' + escapeHtml(item.note || '') + '" placeholder="Say &quot;hi&quot; it&#x27;s" maxlength="40" onchange="updateOrderItemsField(' + index + ', \'note\', this.value)"></td>' +)~"},
                  {MarkupStyle::Basic,
                   R"~({"name": "code", "type": "text", "maxlength": "20", "textCase": "lowercase"})~",
                   R"~('<td><input type="text" class="form-input" value="' + escapeHtml(item.code || '') + '" placeholder="" maxlength="20" style=\"text-transform:lowercase\" oninput=\"this.value=this.value.toLowerCase();\" onchange="updateOrderItemsField(' + index + ', \'code\', this.value)"></td>' +)~"},
                  {MarkupStyle::Basic, R"~({"name": "code", "maxlength": 0, "textCase": "Uppercase"})~",
                   R"~('<td><input type="text" class="form-input" value="' + escapeHtml(item.code || '') + '" placeholder="" onchange="updateOrderItemsField(' + index + ', \'code\', this.value)"></td>' +)~"},
                  {MarkupStyle::Basic, R"~({"name": "code", "maxlength": ""})~",
                   R"~('<td><input type="text" class="form-input" value="' + escapeHtml(item.code || '') + '" placeholder="" onchange="updateOrderItemsField(' + index + ', \'code\', this.value)"></td>' +)~"},
                  {MarkupStyle::Basic, "42",
                   R"~('<td><input type="text" class="form-input" value="' + escapeHtml(item. || '') + '" placeholder="" onchange="updateOrderItemsField(' + index + ', \'\', this.value)"></td>' +)~"},
              };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.field);
    EXPECT_EQ(field_cell(c.style, c.field), c.cell);
  }
}

TEST(DetailScript, TextCaseAttributesHaveTheirFixedLengths) {
  struct Case {
    const char* text_case;
    std::size_t length;
  };
  // The length is the difference between a cased cell and a plain one, so it counts only the added
  // style and oninput attributes. That is 84 characters for upper or lower case and 92 for
  // initcap, whose handler capitalises each letter that starts a word.
  for (const Case& c : {Case{"uppercase", 84}, Case{"lowercase", 84}, Case{"initcap", 92}}) {
    SCOPED_TRACE(c.text_case);
    const std::string plain = field_cell(MarkupStyle::Basic, R"~({"name": "n"})~");
    const std::string cased =
        field_cell(MarkupStyle::Basic, std::string(R"~({"name": "n", "textCase": ")~") + c.text_case + "\"}");
    EXPECT_EQ(cased.size() - plain.size(), c.length);
  }
  EXPECT_TRUE(
      contains(field_cell(MarkupStyle::Basic, R"~({"name": "n", "textCase": "initcap"})~"),
               R"~( oninput=\"this.value=this.value.replace(/\\b\\w/g, function(c){return c.toUpperCase();});\")~"));
}

TEST(DetailScript, RemoveButtonByMarkup) {
  // Basic writes a red button showing X as the row's last cell; metronic writes an icon button
  // with a trash icon.
  const JsonValue detail = one_field(R"~({"name": "a"})~");
  EXPECT_TRUE(contains(
      generate_detail_js(MarkupStyle::Basic, detail),
      R"~(                '<td><button type="button" class="btn btn-sm btn-danger" onclick="removeOrderItemsRow(' + index + ')" title="Remove">X</button></td>' +)~"
      "\n            '</tr>';\n"));
  EXPECT_TRUE(contains(
      generate_detail_js(MarkupStyle::Metronic, detail),
      R"~('<td><button type="button" class="btn btn-icon btn-sm btn-light-danger" onclick="removeOrderItemsRow(' + index + ')" title="Remove"><i class="ki-outline ki-trash fs-4"></i></button></td>' +)~"));
}

TEST(DetailScript, AddRowDefaults) {
  struct Case {
    const char* field;
    const char* line;
  };
  // These trace the new-row line after line_number. A checkbox gets true for a truthy
  // defaultValue, else false. A number always starts at 0, its defaultValue 5 ignored. A static
  // select takes its first option's value when that is a text, escaped for the quotes, else ''; a
  // source not marked static also gives ''. A text field ignores its defaultValue, and the field
  // null gives an empty key. A primary key adds id: null before line_number, and with no fields
  // line_number keeps its trailing comma.
  const Case cases[] = {
      {R"~({"name": "gift", "type": "checkbox", "defaultValue": "yes"})~", "gift: true"},
      {R"~({"name": "gift", "type": "checkbox"})~", "gift: false"},
      {R"~({"name": "qty", "type": "number", "defaultValue": 5})~", "qty: 0"},
      {R"~({"name": "u", "type": "select", "dataSource": {"type": "static", "options": [{"value": "it's"}]}})~",
       R"~(u: 'it\'s')~"},
      {R"~({"name": "u", "type": "select", "dataSource": {"type": "static", "options": [{"value": 1}]}})~", "u: ''"},
      {R"~({"name": "u", "type": "select", "dataSource": {"options": [{"value": "a"}]}})~", "u: ''"},
      {R"~({"name": "u", "type": "select"})~", "u: ''"},
      {R"~({"name": "t", "defaultValue": "x"})~", "t: ''"},
      {"null", ": ''"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.field);
    EXPECT_TRUE(contains(generate_detail_js(MarkupStyle::Basic, one_field(c.field)),
                         std::string("        line_number: lineNumber,\n        ") + c.line + "\n    });\n"));
  }
  EXPECT_TRUE(contains(generate_detail_js(MarkupStyle::Basic, parse(R"~({"detailId": "d", "primaryKey": "id"})~")),
                       "        id: null,\n        line_number: lineNumber,\n    });\n"));
}

TEST(DetailScript, FormulaBlocks) {
  struct Case {
    const char* formula;
    bool readonly;
    bool block;
    const char* condition;
  };
  // A read-only result is a text cell; an editable one an input the formula fills.
  const Case cases[] = {
      {"qty * price", false, true, "field === 'qty' || field === 'price'"},
      {"qty * price", true, true, "field === 'qty' || field === 'price'"},
      {"  qty   *   price ", false, true, "field === 'qty' || field === 'price'"},
      {"qty*price", false, false, nullptr},
      {"a * b * c", false, false, nullptr},
      {"", false, false, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.formula) + (c.readonly ? " (read-only)" : ""));
    const std::string js = generate_detail_js(
        MarkupStyle::Basic,
        one_field(std::string(R"~({"name": "line_total", "calculated": true, "decimalPlaces": 2, "readonly": )~") +
                  (c.readonly ? "true" : "false") + R"~(, "formula": ")~" + c.formula + "\"}"));
    EXPECT_EQ(contains(js, "// Update calculated cell in DOM"), c.block);
    if (c.block) {
      EXPECT_TRUE(contains(
          js, std::string("    orderItemsItems[index][field] = value;\n    if (") + c.condition +
                  ") {\n        var _a = parseFloat(orderItemsItems[index].qty) || 0;\n"
                  "        var _b = parseFloat(orderItemsItems[index].price) || 0;\n"
                  "        orderItemsItems[index].line_total = _a * _b;\n"
                  "        // Update calculated cell in DOM\n"
                  "        var $row = $('#order-items-body tr').eq(index);\n"
                  "        $row.find('.cell-line-total')." +
                  (c.readonly ? "text" : "val") +
                  "(formatNumber(orderItemsItems[index].line_total, 2));\n"
                  "    }\n    recalculateOrderItemsTotals();\n}\n"));
    } else {
      EXPECT_TRUE(contains(js, "    orderItemsItems[index][field] = value;\n    recalculateOrderItemsTotals();\n}\n"));
    }
  }
}

TEST(DetailScript, TotalsFollowSummary) {
  struct Case {
    const char* summary;
    const char* body;
  };
  const std::string qty_block =
      "    var totalQty = 0;\n"
      "    orderItemsItems.forEach(function(item) { totalQty += parseFloat(item.qty) || 0; });\n"
      "    $('#order-items-summary-total-qty').text(formatNumber(totalQty, 2));\n";
  const std::string grand_block =
      "    var grandTotal = 0;\n"
      "    orderItemsItems.forEach(function(item) { grandTotal += parseFloat(item.amount) || 0; });\n"
      "    $('#order-items-summary-grand-total').text(formatCurrency(grandTotal, 0));\n"
      "    $('#footer-grand-total').text(formatCurrency(grandTotal, 0));\n";
  const std::string items_line = "    $('#order-items-summary-total-items').text(totalItems);\n";
  // Totals are written only for an object summary. totalItems needs a truthy value (1 and 'yes',
  // not 0), and the quantity field a non-empty name. The blocks come out as quantity, grand total,
  // then items, whatever the JSON order. qty is declared twice, with 2 and 4 decimals, and the
  // total uses 2, the first match. amount has no decimals, so the grand total, written to both
  // summary and footer, shows 0.
  const struct {
    const char* summary;
    std::string body;
  } cases[] = {
      {"null", ""},
      {"true", ""},
      {R"~({"totalItems": 0, "totalQtyField": ""})~", ""},
      {R"~({"totalItems": "yes"})~", items_line},
      {R"~({"totalItems": 1, "grandTotalField": "amount", "totalQtyField": "qty"})~",
       qty_block + grand_block + items_line},
      {R"~({"totalQtyField": "qty"})~", qty_block},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.summary);
    const std::string js = generate_detail_js(
        MarkupStyle::Basic,
        parse(std::string(R"~({"detailId": "order_items", "fields": [{"name": "qty", "decimalPlaces": 2},)~"
                          R"~( {"name": "qty", "decimalPlaces": 4}, {"name": "amount"}], "summary": )~") +
              c.summary + "}"));
    EXPECT_TRUE(contains(
        js,
        "function recalculateOrderItemsTotals() {\n    var totalItems = orderItemsItems.length;\n" + c.body + "}\n"));
  }
}

TEST(DetailScript, FieldDecimalPlaces) {
  // The first field with the name decides, non-object entries are skipped, and a negative count is
  // kept. A non-integer such as 1.5, a text such as '2', and 18446744073709551615 all give 0, as
  // does a missing name.
  const JsonValue fields =
      parse(R"~([7, {"name": "a"}, {"name": "b", "decimalPlaces": 3}, {"name": "b", "decimalPlaces": 1},
      {"name": "c", "decimalPlaces": -2}, {"name": "d", "decimalPlaces": 1.5}, {"name": "e", "decimalPlaces": "2"},
      {"name": "f", "decimalPlaces": 18446744073709551615}])~");
  const JsonArray& list = fields.as_array();
  EXPECT_EQ(field_decimal_places(list, "a"), 0);
  EXPECT_EQ(field_decimal_places(list, "b"), 3);
  EXPECT_EQ(field_decimal_places(list, "c"), -2);
  EXPECT_EQ(field_decimal_places(list, "d"), 0);
  EXPECT_EQ(field_decimal_places(list, "e"), 0);
  EXPECT_EQ(field_decimal_places(list, "f"), 0);
  EXPECT_EQ(field_decimal_places(list, "missing"), 0);
}

TEST(DetailScript, WidthStyleAttr) {
  // Only a non-empty text width makes an attribute, and it is HTML-escaped; a number, an empty
  // text or a non-object gives nothing.
  EXPECT_EQ(width_style_attr(parse(R"~({"width": "12%"})~")), R"~( style="width:12%")~");
  EXPECT_EQ(width_style_attr(parse(R"~({"width": "<b>"})~")), R"~( style="width:&lt;b&gt;")~");
  EXPECT_EQ(width_style_attr(parse(R"~({"width": ""})~")), "");
  EXPECT_EQ(width_style_attr(parse(R"~({"width": 12})~")), "");
  EXPECT_EQ(width_style_attr(parse("[]")), "");
}

TEST(DetailScript, CollectAndLoadItemLines) {
  const std::string js = generate_detail_js(
      MarkupStyle::Basic,
      one_field(
          R"~({"name": "customer_id", "type": "select", "dataSource": {"type": "api", "lookupMode": "dynamic", "select": ["id", "customer_name"]}},)~"
          R"~({"name": "qty", "type": "number"})~"));
  // Saving keeps the select as text, with '' when empty, parses the number to 0 when it is not
  // numeric, and writes line_number last. Deletions map each removed id to an object under the
  // primary key id. Loading keeps the key or null, numbers lines from 1 when missing, and also
  // carries the dynamic select's display key customer_name.
  EXPECT_TRUE(contains(js,
                       "            return {\n"
                       "            customer_id: item.customer_id || '',\n"
                       "            qty: parseFloat(item.qty) || 0,\n"
                       "            line_number: item.line_number\n"
                       "            };\n"));
  EXPECT_TRUE(contains(js, "        .map(function(id) { return { id: id }; });\n"));
  EXPECT_TRUE(contains(js,
                       "        orderItemsItems.push({\n"
                       "            id: item.id || null,\n"
                       "            line_number: item.line_number || (i + 1),\n"
                       "            customer_id: item.customer_id || '',\n"
                       "            customer_name: item.customer_name || '',\n"
                       "            qty: parseFloat(item.qty) || 0\n"
                       "        });\n"));
}

TEST(DetailScript, ValidationMessages) {
  const std::string js = generate_detail_js(
      MarkupStyle::Basic, parse(R"~({"detailId": "order_items", "detailTitle": "Order ÄÖ Items", "fields": [
          {"name": "qty", "type": "number", "label": "Qty", "required": true},
          {"name": "note", "label": "Buyer's note", "required": "yes"},
          {"name": "code", "required": true},
          {"name": "free", "label": "Free"}]})~"));
  // The item message lowercases the title, non-ASCII letters included, so 'Order ÄÖ Items' reads
  // 'order äö items'. A required number must be above 0, while other required fields need a truthy
  // value, and required: 'yes' counts. Labels are escaped for the single quotes, a missing label
  // leaves the text empty, and a field that is not required gets no check.
  EXPECT_TRUE(
      contains(js, "showNotification('warning', 'Item Required', 'At least 1 order äö items must be added.');"));
  EXPECT_TRUE(
      contains(js,
               "        if (!item.qty || parseFloat(item.qty) <= 0) {\n"
               "            showNotification('warning', 'Qty Required', 'Row ' + (index + 1) + ': Qty must be greater "
               "than 0.');\n"
               "            isValid = false;\n"
               "        }\n"
               "        if (!item.note) {\n"
               "            showNotification('warning', 'Buyer\\'s note Required', 'Row ' + (index + 1) + ': Please "
               "fill in Buyer\\'s note.');\n"
               "            isValid = false;\n"
               "        }\n"
               "        if (!item.code) {\n"
               "            showNotification('warning', ' Required', 'Row ' + (index + 1) + ': Please fill in .');\n"
               "            isValid = false;\n"
               "        }\n"
               "    });\n"));
  EXPECT_FALSE(contains(js, "item.free)"));
  // Without required fields an empty row list is still refused.
  EXPECT_TRUE(contains(generate_detail_js(MarkupStyle::Basic, parse(R"~({"detailId": "lines"})~")),
                       "    var isValid = true;\n    linesItems.forEach(function(item, index) {\n    });\n"));
}

TEST(DetailLookupInit, CallsOneLoaderPerStaticLookup) {
  struct Case {
    const char* fields;
    const char* text;
  };
  // A loader call is written for each select with an api source whose lookupMode is not exactly
  // 'dynamic', so 'Dynamic' and 1 count as static. 'API', a static source and a text field get
  // none. Non-object entries are skipped, a field without a name calls loadLookup, and the calls
  // are joined by line breaks with none after the last. A fields value that is not an array gives
  // empty text.
  const Case cases[] = {
      {"[]", ""},
      {R"~([{"name": "a", "type": "select", "dataSource": {"type": "api", "lookupMode": "dynamic"}}])~", ""},
      {R"~([{"name": "a", "type": "select", "dataSource": {"type": "API"}},
           {"name": "b", "type": "select", "dataSource": {"type": "static"}},
           {"name": "c", "type": "text", "dataSource": {"type": "api"}}])~",
       ""},
      {R"~([{"name": "customer_group", "type": "select", "dataSource": {"type": "api", "lookupMode": "Dynamic"}},
           "skipped",
           {"type": "select", "dataSource": {"type": "api", "lookupMode": 1}},
           {"name": "region_id", "type": "select", "dataSource": {"type": "api"}}])~",
       "        loadCustomerGroupLookup();\n        loadLookup();\n        loadRegionIdLookup();"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fields);
    EXPECT_EQ(generate_detail_lookup_init_js(parse(std::string(R"~({"detailId": "d", "fields": )~") + c.fields + "}")),
              c.text);
  }
  EXPECT_EQ(generate_detail_lookup_init_js(parse(R"~({"fields": {}})~")), "");
}

TEST(DetailLookupInit, RichDetailMatchesGolden) {
  // The rich fixture's start-up calls are compared with their golden file.
  expect_golden("detail_rich_lookup_init.js", generate_detail_lookup_init_js(fixture("detail_rich.json")));
}

}  // namespace
}  // namespace mivora
