/*
 * Checks the list column generators for basic and Metronic markup. String tests fix the exact text
 * of the row-number column, the typed renderers, the badge maps and the variants of the actions
 * column. The has_badge_options and page_allows_duplicate predicates are tested with tables of
 * JSON cases. Node-based tests place the output after PAGE_PRELUDE in a columns array: they parse
 * every variant, run each rendered onclick handler against a record full of quotes, and render
 * bare dates in three time zones. Tests that need node end early through SKIP_WITHOUT_NODE when it
 * is missing.
 */
#include <gtest/gtest.h>

#include "../support/text.h"
#include "generators/list_columns_basic.h"
#include "generators/list_columns_metronic.h"
#include "list_test_support.h"

namespace mivora {
namespace {

using test_support::count_of;
using testing_support::json;
using testing_support::json_list;
using testing_support::passes_node_check;
using testing_support::run_node;

// The stand-ins for what the page and js/common.js define. escapeHtml escapes the five
// characters the generated handlers rely on.
constexpr const char* PAGE_PRELUDE = R"JS(
function escapeHtml(s) {
    if (s === null || s === undefined) return '';
    return String(s).replace(/&/g, '&amp;').replace(/</g, '&lt;').replace(/>/g, '&gt;')
        .replace(/"/g, '&quot;').replace(/'/g, '&#x27;');
}
function formatNumber(n) { return String(n); }
var CAN_CREATE = true, CAN_UPDATE = true, CAN_DELETE = true;
)JS";

// The prelude comes first so that escapeHtml, formatNumber and the CAN_ flags exist when a test
// later calls a column's render function. The generated columns are bare object literals, hence
// the brackets.
std::string with_columns(const std::string& columns_js) {
  return std::string(PAGE_PRELUDE) + "var columns = [\n" + columns_js + "\n];\n";
}

// The order of entries matters: tests pick fields[4] (qty), fields[5] (active), fields[6] (state)
// and fields[7] (plain_select) by index. The last two entries, one with an empty tableField and a
// numeric width and one that is a plain string, are malformed shapes the generators must tolerate.
const char* const TYPED_FIELDS = R"([
  {"name": "code", "type": "date", "width": "120px"},
  {"name": "ordered_on", "type": "date"},
  {"name": "stamp", "type": "timestamp", "width": "9em"},
  {"name": "at", "type": "time"},
  {"name": "qty", "type": "number"},
  {"name": "active", "type": "checkbox", "checkboxText": {"checked": "Yes"}},
  {"name": "state", "type": "select", "dataSource": {"type": "static", "options": [
    {"value": "a'b", "text": "A & <b>", "badge": "bg'x"}, {"value": "z", "text": "Z", "badge": true}, 5]}},
  {"name": "plain_select", "type": "select", "dataSource": {"type": "api", "options": [{"value": "a", "badge": "x"}]}},
  {"tableField": "", "name": "ignored", "width": 30},
  "not an object"
])";

// With no fields and duplicate off, only the row-number column and the actions column are
// expected.
TEST(BasicColumns, NoTableFieldsGivesRowNumberAndActions) {
  const std::string text = generate_columns_js_basic({}, "id", "name", false, nullptr);
  // find locates the '}' that closes the first column, and +1 keeps that brace, so the whole
  // row-number column is compared exactly.
  EXPECT_EQ(text.substr(0, text.find("},\n") + 1),
            "            {\n"
            "                data: null,\n"
            "                orderable: false,\n"
            "                className: 'dt-center',\n"
            "                width: '50px',\n"
            "                render: function (data, type, row, meta) {\n"
            "                    return meta.row + meta.settings._iDisplayStart + 1;\n"
            "                }\n"
            "            }");
  // Exactly one separator between column objects means exactly two columns.
  EXPECT_EQ(count_of(text, "},\n            {"), 1u);
  // The output must end at the last column's brace, with no trailing comma or newline, because
  // with_columns adds "\n];" itself.
  EXPECT_EQ(text.back(), '}');
  EXPECT_EQ(count_of(text, "Duplicate"), 0u);
}

// The first field, code, is a date, yet it becomes the link column with its width and gets no date
// renderer.
TEST(BasicColumns, FirstFieldIsTheLinkWhateverItsType) {
  const std::vector<JsonValue> fields = json_list(TYPED_FIELDS);
  const std::string text = generate_columns_js_basic(fields, "id", "name", true, nullptr);
  EXPECT_NE(text.find("            {\n                data: 'code',\n                width: '120px',\n"
                      "                render: function (data, type, row) {\n"),
            std::string::npos);
  // One date renderer for ordered_on and one for stamp; the link column has none.
  EXPECT_EQ(count_of(text, "var d = "), 2u);
  EXPECT_EQ(count_of(text, "var hours"), 1u);
  // tableField "" wins over name; a number width and a non-object field give no width line.
  EXPECT_NE(text.find("                data: '',\n                render: function (data) {"), std::string::npos);
  // The three width lines are 120px from code, 9em from stamp and 50px from the row-number column.
  EXPECT_EQ(count_of(text, "width: "), 3u);
  // The checked label comes from checkboxText.checked; with no unchecked label given, the
  // unchecked state falls back to Inactive.
  EXPECT_NE(text.find("<span class=\"status-dot active\"></span> Yes</span>"), std::string::npos);
  EXPECT_NE(text.find("<span class=\"status-dot inactive\"></span> Inactive</span>"), std::string::npos);
  EXPECT_EQ(text.back(), '}');
}

// Option text is HTML-escaped first, so "A & <b>" becomes "A &amp; &lt;b&gt;", and the badge class
// "bg'x" becomes bg&#x27;x. The whole entry is then escaped for a single-quoted JS string. A badge
// of true gives a span without a class, the bare option 5 gives the '' key, and unknown values
// still pass through escapeHtml in the fallback.
TEST(BasicColumns, BadgeEntriesAreHtmlThenQuoteEscaped) {
  const std::vector<JsonValue> fields = json_list(TYPED_FIELDS);
  EXPECT_NE(
      generate_column_def_basic(fields[6]).find(
          "                    var badgeMap = { 'a\\'b': '<span class=\"badge bg&#x27;x\">A &amp; &lt;b&gt;</span>', "
          "'z': '<span>Z</span>', '': '<span></span>' };\n"
          "                    return badgeMap[data] || '<span>' + (escapeHtml(data) || '-') + '</span>';"),
      std::string::npos);
  // Metronic builds the same map, but entries without a badge class get text-gray-600.
  EXPECT_NE(generate_column_def_metronic(fields[6]).find(
                "var badgeMap = { 'a\\'b': '<span class=\"badge bg&#x27;x\">A &amp; &lt;b&gt;</span>', "
                "'z': '<span class=\"text-gray-600\">Z</span>', '': '<span class=\"text-gray-600\"></span>' };"),
            std::string::npos);
  // A backslash in a value is doubled before the apostrophe gets its own.
  const JsonValue backslash = json(R"({"type": "select", "dataSource": {"type": "static",
      "options": [{"value": "x\\'y", "text": "T", "badge": "b"}]}})");
  EXPECT_NE(generate_column_def_basic(backslash).find("'x\\\\\\'y': "), std::string::npos);
}

// True only for a "static" type spelled exactly that way, with at least one option whose badge is
// truthy. Non-object options such as "x" are skipped, while "", 0 and an empty array count as not
// truthy.
TEST(BasicColumns, BadgeOptionsNeedStaticSourceAndTruthyBadge) {
  struct Case {
    const char* field;
    bool badge;
  };
  const Case cases[] = {
      {R"({"dataSource": {"type": "static", "options": [{"badge": "ok"}]}})", true},
      {R"({"dataSource": {"type": "static", "options": ["x", {"badge": 1}]}})", true},
      {R"({"dataSource": {"type": "static", "options": [{"badge": ""}, {"badge": 0}, {"badge": []}]}})", false},
      {R"({"dataSource": {"type": "api", "options": [{"badge": "ok"}]}})", false},
      {R"({"dataSource": {"type": "Static", "options": [{"badge": "ok"}]}})", false},
      {R"({"dataSource": {"type": "static", "options": []}})", false},
      {R"({"dataSource": "static"})", false},
      {R"("field")", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.field);
    EXPECT_EQ(has_badge_options(json(c.field)), c.badge);
  }
}

// Only the JSON boolean true enables duplicate; the string "true", the number 1, a non-object
// features value and a missing features key all give false.
TEST(BasicColumns, DuplicateCountsOnlyAsBooleanTrue) {
  struct Case {
    const char* page;
    bool allowed;
  };
  const Case cases[] = {
      {R"({"features": {"duplicateAllowed": true}})", true},
      {R"({"features": {"duplicateAllowed": "true"}})", false},
      {R"({"features": {"duplicateAllowed": 1}})", false},
      {R"({"features": {"duplicateAllowed": false}})", false},
      {R"({"features": true})", false},
      {R"({})", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.page);
    EXPECT_EQ(page_allows_duplicate(json(c.page)), c.allowed);
  }
}

// Only string entries of readonly_statuses reach the JS array, so 3 is dropped, and status_field
// picks the data key that is read. With duplicate off, duplicateBtn is the empty string but still
// takes part in the concatenation.
TEST(BasicColumns, WorkflowActionsColumn) {
  const JsonValue statuses = json(R"({"status_field": "state", "readonly_statuses": ["Draft", 3, "Submitted"]})");
  const std::string with_statuses = generate_columns_js_basic({}, "id", "name", false, &statuses);
  EXPECT_NE(
      with_statuses.find("                    var _isReadonly = ['Draft', 'Submitted'].indexOf(data['state']) !== -1;\n"
                         "                    var editBtn = _isReadonly ? '' : ("),
      std::string::npos);
  EXPECT_NE(with_statuses.find("                    var duplicateBtn = '';\n"), std::string::npos);
  EXPECT_NE(with_statuses.find("                        editBtn + deleteBtn + duplicateBtn + workflowBtn +\n"),
            std::string::npos);

  // A workflow value that is not an object still adds the Change Status button, but without a
  // readonly check; the status key then defaults to 'status'.
  const JsonValue shapeless = json(R"([1, 2])");
  const std::string without_statuses = generate_columns_js_basic({}, "id", "name", true, &shapeless);
  EXPECT_EQ(count_of(without_statuses, "_isReadonly"), 0u);
  EXPECT_NE(without_statuses.find("var editBtn = '<button"), std::string::npos);
  EXPECT_NE(without_statuses.find("data['status'] || ''"), std::string::npos);
  EXPECT_NE(without_statuses.find("Change Status"), std::string::npos);
  EXPECT_NE(without_statuses.find("var duplicateBtn = '<hr class=\"actions-menu-separator\" />'"), std::string::npos);
}

// The basic style delegates to generate_columns_js_basic, and the permissions object has no effect
// there.
TEST(MetronicColumns, BasicStyleIsTheBasicGenerator) {
  const std::vector<JsonValue> fields = json_list(TYPED_FIELDS);
  const JsonValue permissions = json(R"({"update": true})");
  EXPECT_EQ(generate_columns_js(MarkupStyle::Basic, fields, "id", "name", &permissions, true, nullptr),
            generate_columns_js_basic(fields, "id", "name", true, nullptr));
}

// In these cases, the actions-cell class and the CAN_UPDATE and CAN_DELETE gates appear whenever
// update is true. An object with only create set keeps the plain class but gates Duplicate on
// CAN_CREATE. With no permissions object at all, Duplicate is static markup after a separator.
TEST(MetronicColumns, ActionVariantsFollowPermissionsAndReadonlyStatuses) {
  const JsonValue statuses = json(R"({"readonly_statuses": ["Closed"]})");
  const JsonValue no_statuses = json(R"({"readonly_statuses": []})");
  const JsonValue update = json(R"({"update": true})");
  const JsonValue create_update = json(R"({"create": true, "update": true})");
  const JsonValue only_create = json(R"({"create": "yes", "update": "", "delete": false})");
  struct Case {
    const char* name;
    const JsonValue* permissions;
    bool duplicate;
    const JsonValue* readonly;
    const char* class_line;
    std::vector<std::string> present;
    std::vector<std::string> absent;
  };
  const Case cases[] = {
      {"plain",
       nullptr,
       false,
       nullptr,
       "className: 'text-end',",
       {"onclick=\"editRecord(${idArg}); return false;\">Edit</a>"},
       {"${editBtn}", "_isReadonly", "Duplicate", "Change Status"}},
      {"plain with static duplicate",
       nullptr,
       true,
       nullptr,
       "className: 'text-end',",
       {"Delete</a>\n                            </div>\n                            <div class=\"separator "
        "my-2\"></div>",
        "onclick=\"duplicateRecord(${idArg}); return false;\">Duplicate</a>"},
       {"var duplicateBtn"}},
      {"readonly",
       nullptr,
       false,
       &statuses,
       "className: 'text-end',",
       {"var _isReadonly = ['Closed'].indexOf(data['status']) !== -1;", "var editBtn = !_isReadonly ? `",
        "openWorkflowModal(${idArg}, ${statusArg}, ${nameArg})"},
       {"CAN_UPDATE"}},
      {"workflow without statuses",
       nullptr,
       false,
       &no_statuses,
       "className: 'text-end',",
       {"Change Status"},
       {"_isReadonly", "${editBtn}"}},
      {"gated",
       &update,
       false,
       nullptr,
       "className: 'text-end actions-cell',",
       {"var editBtn = CAN_UPDATE ? `", "var deleteBtn = CAN_DELETE ? `", "${deleteBtn}"},
       {"_isReadonly", "Duplicate"}},
      {"gated readonly with gated duplicate",
       &create_update,
       true,
       &statuses,
       "className: 'text-end actions-cell',",
       {"var editBtn = (!_isReadonly && CAN_UPDATE) ? `", "var duplicateBtn = CAN_CREATE ? `",
        "${deleteBtn}\n                            ${duplicateBtn}\n"},
       {}},
      {"only create set: plain variant, gated duplicate",
       &only_create,
       true,
       nullptr,
       "className: 'text-end',",
       {"var duplicateBtn = CAN_CREATE ? `",
        "Delete</a>\n                            </div>\n                            ${duplicateBtn}"},
       {"${editBtn}"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string column = generate_actions_column_metronic("id", "name", c.permissions, c.duplicate, c.readonly);
    // The class line is matched with its indentation and its newline, so it must stand as a whole
    // line.
    EXPECT_NE(column.find("                " + std::string(c.class_line) + "\n"), std::string::npos) << column;
    for (const std::string& text : c.present) EXPECT_NE(column.find(text), std::string::npos) << text << "\n" << column;
    for (const std::string& text : c.absent) EXPECT_EQ(column.find(text), std::string::npos) << text << "\n" << column;
  }
}

// A number column is right-aligned, shows a dash for null or undefined, and passes every other
// value through formatNumber.
TEST(MetronicColumns, FieldRenderers) {
  const std::vector<JsonValue> fields = json_list(TYPED_FIELDS);
  EXPECT_EQ(
      generate_column_def_metronic(fields[4]),
      "            {\n"
      "                data: 'qty',\n"
      "                className: 'text-end',\n"
      "                render: function (data) {\n"
      "                    if (data === null || data === undefined) return '<span class=\"text-gray-600\">-</span>';\n"
      "                    return '<span class=\"text-gray-600\">' + formatNumber(data) + '</span>';\n"
      "                }\n"
      "            }");
  // The plain_select field has an api source, so it gets no badge map, and its value is escaped
  // inside a gray span.
  EXPECT_NE(
      generate_column_def_metronic(fields[7]).find("return '<span class=\"text-gray-600\">' + escapeHtml(data != null"),
      std::string::npos);
  // Metronic renders checkboxes as light badges but keeps the same Yes and Inactive texts.
  const std::string checkbox = generate_column_def_metronic(fields[5]);
  EXPECT_NE(checkbox.find("badge-light-primary\">Yes</span>"), std::string::npos);
  EXPECT_NE(checkbox.find("badge-light-danger\">Inactive</span>"), std::string::npos);
}

// Parses every combination of duplicate and readonly for basic, and also of permissions for
// Metronic; the last call checks an empty field list with empty id and name keys.
TEST(ListColumnsScript, EveryVariantIsValidJavaScript) {
  SKIP_WITHOUT_NODE();
  const std::vector<JsonValue> fields = json_list(TYPED_FIELDS);
  const JsonValue statuses = json(R"({"status_field": "state", "readonly_statuses": ["Draft", "Sent"]})");
  const JsonValue permissions = json(R"({"create": true, "update": true, "delete": true})");
  for (bool duplicate : {false, true}) {
    for (const JsonValue* readonly : {static_cast<const JsonValue*>(nullptr), &statuses}) {
      EXPECT_TRUE(
          passes_node_check(with_columns(generate_columns_js_basic(fields, "id", "name", duplicate, readonly))));
      for (const JsonValue* perms : {static_cast<const JsonValue*>(nullptr), &permissions})
        EXPECT_TRUE(passes_node_check(with_columns(
            generate_columns_js(MarkupStyle::Metronic, fields, "id", "name", perms, duplicate, readonly))));
    }
  }
  EXPECT_TRUE(passes_node_check(with_columns(generate_columns_js_basic({}, "", "", false, nullptr))));
}

// Every onclick handler of a rendered row is decoded as the browser would and run: the record
// values must arrive as plain arguments, never as code.
TEST(ListColumnsScript, RecordValuesCannotBreakOutOfRowHandlers) {
  SKIP_WITHOUT_NODE();
  const std::vector<JsonValue> fields = json_list(R"([{"name": "code"}])");
  const JsonValue statuses = json(R"({"status_field": "state", "readonly_statuses": ["Locked"]})");
  const JsonValue permissions = json(R"({"create": true, "update": true})");
  // decode reverses escapeHtml with &amp; last, so an encoded "&amp;quot;" is not decoded twice.
  // Each handler runs through new Function with an event parameter, like an inline handler. Toggle
  // handlers are skipped, and every recorded call must carry the row's id, and for delete and
  // workflow its name and state, unchanged.
  const std::string check = R"JS(
var calls = [];
var alerted = false;
function recorder(kind) { return function () { calls.push([kind].concat([].slice.call(arguments))); }; }
// Inline handlers run in the global scope, as in the browser.
globalThis.alert = function () { alerted = true; };
globalThis.viewRecord = recorder('view');
globalThis.editRecord = recorder('edit');
globalThis.deleteRecord = recorder('delete');
globalThis.duplicateRecord = recorder('duplicate');
globalThis.openWorkflowModal = recorder('workflow');
function decode(s) {
    return s.replace(/&quot;/g, '"').replace(/&#x27;/g, "'").replace(/&lt;/g, '<').replace(/&gt;/g, '>').replace(/&amp;/g, '&');
}
var row = { id: "7'); alert(1); ('", code: 'c', name: "x'),alert(1),('\"><b>", state: "Dr\"aft'\\" };
columns.forEach(function (col) {
    var html = String(col.render(col.data === null ? row : row[col.data], 'display', row, { row: 0, settings: { _iDisplayStart: 0 } }));
    var re = /onclick="([^"]*)"/g, m;
    while ((m = re.exec(html))) {
        var code = decode(m[1]);
        if (code.indexOf('toggleDropdown') === 0) continue;
        new Function('event', code)({});
    }
});
if (alerted) throw new Error('a record value ran as code');
var kinds = calls.map(function (c) { return c[0]; }).join(',');
calls.forEach(function (c) {
    if (c[1] !== row.id) throw new Error('id changed: ' + JSON.stringify(c));
    if (c[0] === 'delete' && c[2] !== row.name) throw new Error('name changed: ' + JSON.stringify(c));
    if (c[0] === 'workflow' && (c[2] !== row.state || c[3] !== row.name)) throw new Error('workflow args: ' + JSON.stringify(c));
});
console.log(kinds);
)JS";
  struct Case {
    const char* name;
    std::string columns;
    const char* kinds;
  };
  // The workflow call is expected only when statuses are given. The row's state is not "Locked",
  // so Edit still renders and runs.
  const Case cases[] = {
      {"basic plain", generate_columns_js_basic(fields, "id", "name", true, nullptr),
       "view,view,edit,delete,duplicate"},
      {"basic workflow", generate_columns_js_basic(fields, "id", "name", true, &statuses),
       "view,view,edit,delete,duplicate,workflow"},
      {"metronic plain", generate_columns_js(MarkupStyle::Metronic, fields, "id", "name", nullptr, true, nullptr),
       "view,view,edit,delete,duplicate"},
      {"metronic gated workflow",
       generate_columns_js(MarkupStyle::Metronic, fields, "id", "name", &permissions, true, &statuses),
       "view,view,edit,delete,duplicate,workflow"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A thrown error makes node exit with a non-zero code. The expected kinds include the newline
    // that console.log adds.
    const auto run = run_node(with_columns(c.columns) + check);
    EXPECT_EQ(run.exit_code, 0) << run.output;
    EXPECT_EQ(run.output, std::string(c.kinds) + "\n");
  }
}

// A bare date from the back end is a calendar day: it must not move to the previous day in
// time zones west of UTC.
TEST(ListColumnsScript, BareDatesKeepTheirCalendarDay) {
  SKIP_WITHOUT_NODE();
  // columns[0] is the row number and code is the link in columns[1], so d and ts are columns[2]
  // and columns[3].
  const std::vector<JsonValue> fields =
      json_list(R"([{"name": "code"}, {"name": "d", "type": "date"}, {"name": "ts", "type": "timestamp"}])");
  // The expected output shows a bare date as 01/03/2024, a timestamp of a bare date with 00:00, a
  // date-time string as only its day, unparsable text unchanged, and an empty value as '-'.
  const std::string check = R"JS(
function strip(s) { return String(s).replace(/<[^>]*>/g, ''); }
var out = [
    strip(columns[2].render('2024-03-01')),
    strip(columns[3].render('2024-03-01')),
    strip(columns[2].render('2024-03-01T10:30:00')),
    strip(columns[2].render('not a date')),
    strip(columns[2].render(''))
];
console.log(out.join('|'));
)JS";
  // Reading '2024-03-01' as UTC midnight would show 29/02/2024 in Los Angeles, where that moment
  // is 16:00 the previous day. Kiritimati, at UTC+14, checks the opposite side, and UTC checks the
  // zero offset.
  for (const char* zone : {"TZ=America/Los_Angeles", "TZ=Pacific/Kiritimati", "TZ=UTC"}) {
    SCOPED_TRACE(zone);
    // The TZ setting is passed to the node run, so the page code sees that zone's local time.
    const auto basic =
        run_node(with_columns(generate_columns_js_basic(fields, "id", "", false, nullptr)) + check, "", zone);
    EXPECT_EQ(basic.output, "01/03/2024|01/03/2024 00:00|01/03/2024|not a date|-\n");
    const auto metronic = run_node(
        with_columns(generate_columns_js(MarkupStyle::Metronic, fields, "id", "", nullptr, false, nullptr)) + check, "",
        zone);
    // Both styles must give exactly the same text in every zone.
    EXPECT_EQ(metronic.output, "01/03/2024|01/03/2024 00:00|01/03/2024|not a date|-\n");
  }
}

}  // namespace
}  // namespace mivora
