// Runs the generated section scripts under Node: every script must parse, and the number
// cells must keep what the user types. Skipped where Node is not installed.

#include <gtest/gtest.h>

#include <filesystem>

#include "detail_test_support.h"
#include "generators/detail_lookup.h"
#include "generators/detail_script.h"

namespace mivora {
namespace {

using namespace detail_test;

// Each detail stresses quoting: apostrophes and backslashes in the title, an api url, static
// option values, a label, a width, a placeholder and a maxlength. Beside these come a negative
// decimal count, a dynamic lookup and a formula. Every detail is generated in both markup styles,
// next to the rich fixture.
TEST(DetailScriptNode, EveryGeneratedScriptParses) {
  SKIP_WITHOUT_NODE();
  const char* details[] = {
      R"({"detailId": "order_items", "primaryKey": "id"})",
      R"({"detailId": "lines", "detailTitle": "Line's \\ items", "primaryKey": "line_id", "summary": true,
          "fields": [{"name": "a", "type": "select", "dataSource": {"type": "api", "url": "it's\\x"}},
                     {"name": "b", "type": "select", "dataSource": {"type": "api", "lookupMode": "dynamic", "select": ["id"]}},
                     {"name": "c", "type": "select", "dataSource": {"type": "static", "options": [{"value": "x'\\y", "text": "<'\\>"}]}},
                     {"name": "d", "type": "number", "decimalPlaces": 3, "required": true, "label": "D's"},
                     {"name": "e", "type": "number", "decimalPlaces": -1, "width": "1\\0"},
                     {"name": "f", "calculated": true, "readonly": true, "formula": "d * e"},
                     {"name": "g", "placeholder": "it's \\ \"q\"", "maxlength": "3'\\", "textCase": "lowercase"},
                     {"name": "h", "type": "checkbox"}],
          "summary": {"totalItems": 1, "totalQtyField": "d", "grandTotalField": "f"}})",
  };
  std::vector<std::pair<std::string, std::string>> scripts;
  const JsonValue rich = fixture("detail_rich.json");
  for (MarkupStyle style : {MarkupStyle::Basic, MarkupStyle::Metronic}) {
    scripts.emplace_back("rich", generate_detail_js(style, rich));
    for (const char* detail : details) scripts.emplace_back(detail, generate_detail_js(style, parse(detail)));
  }
  // The lookup start-up script takes no markup style, so it is generated once and checked
  // alongside the section scripts.
  scripts.emplace_back("rich lookup start-up", generate_detail_lookup_init_js(rich));
  for (const auto& [name, script] : scripts) {
    // The trace name is the detail's JSON text, so a failing script shows which input produced it,
    // and the script itself is printed as well.
    SCOPED_TRACE(name);
    const RunResult check = node_check(script);
    EXPECT_EQ(check.exit_code, 0) << check.output << "\n" << script;
  }
}

// A page stand-in for the section script: jQuery calls are recorded per selector, and the
// common number helpers follow the locale's separators.
constexpr const char* kHarness = R"js('use strict';
const fs = require('fs');
const vm = require('vm');
const [scriptPath, decimalSep] = process.argv.slice(2);
const dom = {};
function $(selector) {
  if (typeof selector !== 'string') return { ready: function(fn) { fn(); } };
  const node = dom[selector] || (dom[selector] = { html: '', text: '' });
  const q = {
    empty() { node.html = ''; return q; },
    append(h) { node.html += h; return q; },
    text(t) { node.text = String(t); return q; },
    show() { return q; }, hide() { return q; }, on() { return q; }, each() { return q; },
    eq() { return q; }, find() { return q; }, prop() { return q; }
  };
  return q;
}
const THOUSAND_SEP = decimalSep === ',' ? '.' : ',';
Object.assign(globalThis, {
  $: $,
  document: {},
  API_BASE_URL: '',
  DECIMAL_SEP: decimalSep,
  parseNumber(s) {
    const plain = String(s == null ? '' : s).split(THOUSAND_SEP).join('').split(decimalSep).join('.');
    const n = parseFloat(plain.replace(/[^0-9.\-]/g, ''));
    return isNaN(n) ? 0 : n;
  },
  formatNumber(n, dp) {
    const parts = (Number(n) || 0).toFixed(dp > 0 ? dp : 0).split('.');
    parts[0] = parts[0].replace(/\B(?=(\d{3})+(?!\d))/g, THOUSAND_SEP);
    return parts.join(decimalSep);
  },
  formatCurrency(n, dp) { return 'Rp ' + globalThis.formatNumber(n, dp); },
  escapeHtml(s) { return s ? String(s).replace(/&/g, '&amp;').replace(/</g, '&lt;').replace(/"/g, '&quot;') : ''; },
  notifications: [],
  showNotification(type, title, message) { globalThis.notifications.push(title + ': ' + message); }
});
vm.runInThisContext(fs.readFileSync(scriptPath, 'utf8'));

// Types the keys one by one into the first row's input of `field`, as a browser would:
// focus, one input event per key, then leaving the cell.
function typeInto(field, keys, oninputOverride) {
  const row = dom['#order-items-body'].html;
  // Split by cell: the handlers themselves hold ">" characters.
  const input = row.split('<td').find(function(td) { return td.indexOf("'" + field + "'") !== -1; });
  function handler(name) {
    const m = input.match(new RegExp(' ' + name + '="([^"]*)"'));
    return new Function(m ? m[1] : '');
  }
  const onfocus = handler('onfocus');
  const oninput = oninputOverride ? new Function(oninputOverride) : handler('oninput');
  const onblur = handler('onblur');
  const el = { value: '', selectionStart: 0, selectionEnd: 0, setSelectionRange() {} };
  onfocus.call(el);
  keys.forEach(function(k) { el.value += k; oninput.call(el); });
  const typed = el.value;
  onblur.call(el);
  return typed + ' | ' + el.value + ' | ' + orderItemsItems[0][field];
}
)js";

// Runs the harness with the rich section's basic script, then `scenario`, which prints.
RunResult run_scenario(std::string_view decimal_sep, const std::string& scenario) {
  // The generated script and the harness go to separate files. The harness reads the script's path
  // from its arguments and runs it with vm.runInThisContext, so the script's top-level var and
  // function declarations become globals the appended scenario can call, such as orderItemsItems
  // and addOrderItemsRow.
  const auto script = temp_path("detail-script", ".js");
  const auto harness = temp_path("detail-harness", ".js");
  write_file(script, generate_detail_js(MarkupStyle::Basic, fixture("detail_rich.json")));
  // One row is added before the scenario runs, so the body markup holds the first row that
  // typeInto searches for its cell.
  write_file(harness, std::string(kHarness) + "addOrderItemsRow();\n" + scenario);
  // The separator is the harness's second argument; the harness takes whichever of comma and
  // period is left as the thousands separator.
  RunResult result =
      run_command("node '" + harness.string() + "' '" + script.string() + "' '" + std::string(decimal_sep) + "'");
  std::filesystem::remove(script);
  std::filesystem::remove(harness);
  return result;
}

// Only the oninput handler is swapped for the override; focus and blur still come from the rich
// fixture. Blurring leaves '5,000.00' as it is, so all three parts show the wrong value.
TEST(DetailScriptNode, FormattingWhileTypingTurnsTypedDecimalsIntoWrongValues) {
  SKIP_WITHOUT_NODE();
  // The handler that formats on every keystroke: "5" shows "5.00", and the next "0"
  // is read as the digits 5000.
  const std::string formatting_handler =
      "this.value = formatNumber(this.value.replace(/[^0-9]/g, ''), 2); "
      "updateOrderItemsField(0, 'qty', parseNumber(this.value))";
  // The handler goes into the scenario as a double-quoted JavaScript string, which works because
  // it holds only single quotes.
  const RunResult run = run_scenario(
      ".", "console.log(typeInto('qty', ['5', '0'], " + std::string("\"") + formatting_handler + "\"));\n");
  ASSERT_EQ(run.exit_code, 0) << run.output;
  EXPECT_EQ(run.output, "5,000.00 | 5,000.00 | 5000\n");
}

TEST(DetailScriptNode, DecimalCellKeepsTypedDigitsAndFormatsOnLeaving) {
  SKIP_WITHOUT_NODE();
  struct Case {
    const char* decimal_sep;
    const char* keys;
    const char* expected;  // typed | shown after leaving | stored in the row
  };
  // Trace with '.': the keys a, 7, ., ., 5 give '' (the letter is stripped), then '7', '7.', '7.'
  // again (the second point splits off an empty part) and '7.5'. With '1.234' the part after the
  // point is cut to two digits, '1.23'. With ',' the typed '5,25' is stored as 5.25 and shown back
  // as '5,25'. No keys leave the cell empty, and the row keeps its default 0.
  const Case cases[] = {
      {".", "['5', '0']", "50 | 50.00 | 50"},
      {".", "['1', '2', '3', '4', '.', '5']", "1234.5 | 1,234.50 | 1234.5"},
      {".", "['1', '.', '2', '3', '4']", "1.23 | 1.23 | 1.23"},
      {".", "['a', '7', '.', '.', '5']", "7.5 | 7.50 | 7.5"},
      {",", "['5', ',', '2', '5']", "5,25 | 5,25 | 5.25"},
      {",", "['1', '2', '3', '4']", "1234 | 1.234,00 | 1234"},
      {".", "[]", " |  | 0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.decimal_sep) + " " + c.keys);
    const RunResult run = run_scenario(c.decimal_sep, std::string("console.log(typeInto('qty', ") + c.keys + "));\n");
    ASSERT_EQ(run.exit_code, 0) << run.output;
    EXPECT_EQ(run.output, std::string(c.expected) + "\n");
  }
}

// Quantity 2.5 times price 1200 gives the calculated subtotal 3000. The price cell formats as
// currency while typing, so the typed and shown parts are both 'Rp 1,200'. The totals row shows
// the quantity with two decimals and the grand total as currency with two.
TEST(DetailScriptNode, TypedQuantityAndPriceFeedTheCalculatedColumnAndTotals) {
  SKIP_WITHOUT_NODE();
  const RunResult run = run_scenario(".",
                                     "typeInto('qty', ['2', '.', '5']);\n"
                                     "console.log(typeInto('unit_price', ['1', '2', '0', '0']));\n"
                                     "console.log(orderItemsItems[0].subtotal);\n"
                                     "console.log(dom['#order-items-summary-total-qty'].text);\n"
                                     "console.log(dom['#order-items-summary-grand-total'].text);\n");
  ASSERT_EQ(run.exit_code, 0) << run.output;
  EXPECT_EQ(run.output, "Rp 1,200 | Rp 1,200 | 1200\n3000\n2.50\nRp 3,000.00\n");
}

// The scenario loads rows with item_id 7 and 9, removes the first and adds a blank one. The save
// split then sends row 9 as an update, the blank row as the one insert, and item_id 7 alone in
// delete. The plain collect renumbers lines from 1, so the loaded 5 becomes 1, and neither row
// carries item_id.
TEST(DetailScriptNode, SavingSplitsRowsIntoUpdateInsertAndDelete) {
  SKIP_WITHOUT_NODE();
  const RunResult run =
      run_scenario(".",
                   "loadOrderItemsItems([{ item_id: 7, qty: '2' }, { item_id: 9, qty: 1, line_number: 5 }]);\n"
                   "removeOrderItemsRow(0);\n"
                   "addOrderItemsRow();\n"
                   "const saved = collectOrderItemsItems(true);\n"
                   "console.log(JSON.stringify(saved.update.map(function(r) { return r.item_id; })));\n"
                   "console.log(saved.insert.length + ' ' + JSON.stringify(saved.delete));\n"
                   "console.log(JSON.stringify(collectOrderItemsItems(false).map(function(r) {\n"
                   "  return [r.line_number, 'item_id' in r];\n"
                   "})));\n");
  ASSERT_EQ(run.exit_code, 0) << run.output;
  EXPECT_EQ(run.output, "[9]\n1 [{\"item_id\":7}]\n[[1,false],[2,false]]\n");
}

// A non-array argument clears the state to zero rows but leaves the body markup untouched, as the
// comparison with the saved HTML shows.
TEST(DetailScriptNode, LoadingSomethingElseThanRowsEmptiesWithoutRedrawing) {
  SKIP_WITHOUT_NODE();
  const RunResult run =
      run_scenario(".",
                   "const before = dom['#order-items-body'].html;\n"
                   "loadOrderItemsItems('not rows');\n"
                   "console.log(orderItemsItems.length + ' ' + (dom['#order-items-body'].html === before));\n");
  ASSERT_EQ(run.exit_code, 0) << run.output;
  EXPECT_EQ(run.output, "0 true\n");
}

// The harness's escapeHtml does not escape '>', so the expected option reads '&lt;i>Ann&lt;/i>'.
// customer_ref's value and customer_name's caption share one option, so the dynamic select cell
// pairs the stored value with the loaded display text.
TEST(DetailScriptNode, LoadedValuesAreEscapedInTheRows) {
  SKIP_WITHOUT_NODE();
  const RunResult run = run_scenario(
      ".",
      "loadOrderItemsItems([{ item_id: 1, line_number: '<b>1</b>', customer_ref: 'a\"b<',\n"
      "  customer_name: '<i>Ann</i>', note: '\"><script>' }]);\n"
      "const row = dom['#order-items-body'].html;\n"
      "console.log(row.indexOf('<script>') === -1 && row.indexOf('<b>') === -1 && row.indexOf('<i>') === -1);\n"
      "console.log(row.indexOf('value=\"a&quot;b&lt;\" selected>&lt;i>Ann&lt;/i></option>') !== -1);\n");
  ASSERT_EQ(run.exit_code, 0) << run.output;
  EXPECT_EQ(run.output, "true\ntrue\n");
}

// pop takes the empty-list message out before the second load, so the count of 4 covers only the
// second round. The filled first row passes, and the empty second row fails four checks, the
// product being reported first. The title's '&' and '<' reach the message as written.
TEST(DetailScriptNode, ValidationReportsEveryFailingCheckOfEveryRow) {
  SKIP_WITHOUT_NODE();
  const RunResult run =
      run_scenario(".",
                   "loadOrderItemsItems([]);\n"
                   "console.log(validateOrderItemsItems() + ' ' + notifications.pop());\n"
                   "loadOrderItemsItems([{ item_id: 1, product_id: 'P', qty: 1, unit_price: 5, note: 'n' }, {}]);\n"
                   "console.log(validateOrderItemsItems() + ' ' + notifications.length);\n"
                   "console.log(notifications[0]);\n");
  ASSERT_EQ(run.exit_code, 0) << run.output;
  EXPECT_EQ(run.output,
            "false Item Required: At least 1 order items & <extras> must be added.\n"
            "false 4\n"
            "Product Required: Row 2: Please fill in Product.\n");
}

}  // namespace
}  // namespace mivora
