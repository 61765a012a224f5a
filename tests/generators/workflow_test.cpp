/*
 * Checks the workflow generators. generate_workflow_modal_html writes the status-change dialog
 * markup in Metronic or Basic style. generate_workflow_actions_js writes the script with the
 * transitions table, the action entries, and the functions that open the dialog, build its buttons
 * and send the request. Both return an empty string unless the page's workflowActions is a
 * non-empty array. The script is compared line by line, checked under Node, and run in a
 * JavaScript harness that logs every DOM, dialog, notification and ajax call. js_value_text, the
 * compact writer for embedded JSON values, is checked last.
 */
#include <gtest/gtest.h>

#include "generators/action_generator.h"
#include "generators/js_value_writer.h"
#include "list_test_support.h"

namespace mivora {
namespace {

using testing_support::json;
using testing_support::passes_node_check;
using testing_support::run_node;

// Splits on '\n' and always pushes the text after the last break. So "a\nb" gives {"a","b"}, a
// trailing break gives a final empty line, and empty text gives one empty line. This suits
// generator output, which has no trailing break.
std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  for (std::size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1)
    lines.push_back(text.substr(start, end - start));
  lines.push_back(text.substr(start));
  return lines;
}

// Page payload with irregular values. One transition's value is a string rather than a list.
// Labels and styles are non-strings or empty, one confirm is an object, one action has no api, one
// has an empty endpoint, and "odd" is a non-object entry. The script expectations below show how
// each one is written.
const char* const ORDERS_PAGE = R"({
  "pageId": "orders", "apiPath": "orders", "primaryKey": "order_id",
  "workflow": {"transitions": {"Draft": ["approved", "rejected"], "new": "bad", "Done": []}},
  "workflowActions": [
    {"actionId": "approved", "label": "Approve", "style": "success",
     "api": {"endpoint": "orders/approve", "payload": {"id": "$primaryKey", "arr": ["$primaryKey"], "k": "$primaryKey ", "$primaryKey": 1}},
     "onSuccess": {"notification": {"type": "info", "message": "Approved"}}},
    {"actionId": "rejected", "label": "Reject", "icon": "x", "style": "danger", "confirm": true,
     "api": {"endpoint": ""}, "onSuccess": {"notification": null}},
    {"actionId": "ask", "label": 5, "style": 7, "confirm": "Sure?", "onSuccess": "no"},
    {"actionId": "quiet", "style": "", "confirm": {}},
    "odd"
  ]
})";

TEST(WorkflowDialog, WrittenOnlyForANonEmptyActionList) {
  // Any workflowActions that is not a non-empty array gives "" for both generators and both
  // styles: an empty array, an object, a string, a missing key, and a root that is not an object.
  for (const char* page :
       {R"({"pageId": "p", "workflowActions": []})", R"({"pageId": "p", "workflowActions": {"a": 1}})",
        R"({"pageId": "p", "workflowActions": "x"})", R"({"pageId": "p"})", "[1]"}) {
    SCOPED_TRACE(page);
    EXPECT_EQ(generate_workflow_modal_html(MarkupStyle::Metronic, json(page)), "");
    EXPECT_EQ(generate_workflow_modal_html(MarkupStyle::Basic, json(page)), "");
    EXPECT_EQ(generate_workflow_actions_js(MarkupStyle::Metronic, json(page)), "");
    EXPECT_EQ(generate_workflow_actions_js(MarkupStyle::Basic, json(page)), "");
  }
}

TEST(WorkflowDialog, MetronicMarkup) {
  // Any non-empty array is enough, even one holding just a number. pageId goes into the ids as
  // kt_<pageId>_workflow_modal and kt_<pageId>_workflow_close. The text starts at an indent of
  // four blanks and ends without a line break.
  EXPECT_EQ(
      generate_workflow_modal_html(MarkupStyle::Metronic, json(R"({"pageId": "orders", "workflowActions": [1]})")),
      "    <!--begin::Workflow Modal-->\n"
      "    <div class=\"modal fade\" id=\"kt_orders_workflow_modal\" tabindex=\"-1\" aria-hidden=\"true\">\n"
      "        <div class=\"modal-dialog modal-dialog-centered mw-500px\">\n"
      "            <div class=\"modal-content\">\n"
      "                <div class=\"modal-header\">\n"
      "                    <h3 class=\"modal-title fw-bold\">Change Status</h3>\n"
      "                    <div class=\"btn btn-icon btn-sm btn-active-light-primary ms-2\" "
      "id=\"kt_orders_workflow_close\">\n"
      "                        <i class=\"ki-outline ki-cross fs-1\"></i>\n"
      "                    </div>\n"
      "                </div>\n"
      "                <div class=\"modal-body\">\n"
      "                    <div class=\"mb-5\">\n"
      "                        <div class=\"d-flex align-items-center mb-3\">\n"
      "                            <span class=\"fw-semibold text-gray-600 me-2\">Document:</span>\n"
      "                            <span class=\"fw-bold text-gray-800\" id=\"workflow-display-name\"></span>\n"
      "                        </div>\n"
      "                        <div class=\"d-flex align-items-center\">\n"
      "                            <span class=\"fw-semibold text-gray-600 me-2\">Current Status:</span>\n"
      "                            <span class=\"badge badge-light-primary fw-bold\" "
      "id=\"workflow-current-status\"></span>\n"
      "                        </div>\n"
      "                    </div>\n"
      "                    <div class=\"separator mb-5\"></div>\n"
      "                </div>\n"
      "                <div class=\"modal-footer d-flex justify-content-end gap-3\">\n"
      "                    <div id=\"workflow-buttons-container\" class=\"d-flex flex-wrap gap-3\">\n"
      "                    </div>\n"
      "                </div>\n"
      "            </div>\n"
      "        </div>\n"
      "    </div>\n"
      "    <!--end::Workflow Modal-->");
}

TEST(WorkflowDialog, BasicMarkup) {
  // With no pageId the id becomes "-workflow-modal", so the page id is put in as it is with no
  // fallback. The ids workflow-display-name, workflow-current-status and
  // workflow-buttons-container match the Metronic markup.
  EXPECT_EQ(
      generate_workflow_modal_html(MarkupStyle::Basic, json(R"({"workflowActions": ["x"]})")),
      "    <!-- Workflow Modal -->\n"
      "    <div id=\"-workflow-modal\" class=\"modal-overlay\">\n"
      "        <div class=\"slide-panel workflow-modal\">\n"
      "            <div class=\"panel-header\">\n"
      "                <div class=\"panel-title\">\n"
      "                    <div class=\"panel-title-icon\"><i class=\"icon icon-refresh icon-lg\"></i></div>\n"
      "                    <h2>Change Status</h2>\n"
      "                </div>\n"
      "                <button type=\"button\" class=\"panel-close\" id=\"btn-workflow-close\">\n"
      "                    <i class=\"icon icon-x icon-lg\"></i>\n"
      "                </button>\n"
      "            </div>\n"
      "            <div class=\"panel-body\">\n"
      "                <div style=\"margin-bottom:var(--spacing-5);\">\n"
      "                    <div style=\"display:flex; gap:var(--spacing-3); margin-bottom:var(--spacing-3);\">\n"
      "                        <span style=\"font-weight:600; color:var(--color-gray-600);\">Document:</span>\n"
      "                        <span id=\"workflow-display-name\" style=\"font-weight:700; "
      "color:var(--color-gray-900);\"></span>\n"
      "                    </div>\n"
      "                    <div style=\"display:flex; align-items:center; gap:var(--spacing-3);\">\n"
      "                        <span style=\"font-weight:600; color:var(--color-gray-600);\">Current Status:</span>\n"
      "                        <span id=\"workflow-current-status\" style=\"font-weight:600;\"></span>\n"
      "                    </div>\n"
      "                </div>\n"
      "                <hr style=\"border:none; border-top:1px solid var(--color-gray-200); margin:var(--spacing-4) "
      "0;\">\n"
      "                <div id=\"workflow-buttons-container\" class=\"workflow-actions\"></div>\n"
      "            </div>\n"
      "        </div>\n"
      "    </div>\n"
      "    <!-- End Workflow Modal -->");
}

TEST(WorkflowScript, HeaderTransitionsAndActionEntries) {
  const std::vector<std::string> lines = lines_of(generate_workflow_actions_js(MarkupStyle::Basic, json(ORDERS_PAGE)));
  // Only the first 19 lines are pinned, from the header through workflowRecordId. The function
  // bodies after them are checked by running the script.
  const std::vector<std::string> head(lines.begin(), lines.begin() + 19);
  // Transitions are copied key by key with their raw JSON values, so "new" stays the string "bad".
  // In apiPayload only a value exactly equal to "$primaryKey" becomes "__PK__"; the same text
  // inside an array, with a trailing blank, or as a key is left alone. An action without api gets
  // an empty apiPayload and the endpoint <apiPath>/change-status. A non-string label becomes '', a
  // non-string style 'primary', and an empty style stays ''. The confirm values true and "Sure?"
  // are written, but the {} confirm is left out. notification is taken from onSuccess when it is
  // an object's member, null included, and is otherwise {}. The non-object "odd" becomes an entry
  // with the id ''.
  EXPECT_EQ(
      head,
      (std::vector<std::string>{
          "// \u2500\u2500\u2500\u2500 Workflow Actions "
          "\u2500\u2500\u2500\u2500\u2500\u2500\u2500\u2500\u2500\u2500\u2500\u2500\u2500\u2500\u2500"
          "\u2500\u2500\u2500\u2500\u2500\u2500\u2500\u2500\u2500\u2500\u2500\u2500\u2500\u2500\u2500"
          "\u2500\u2500\u2500\u2500\u2500\u2500\u2500",
          "",
          "const API_CHANGE_STATUS_URL = API_BASE_URL + '/orders/change-status';",
          "",
          "var WORKFLOW_TRANSITIONS = {",
          "    'Draft': [\"approved\", \"rejected\"],",
          "    'new': \"bad\",",
          "    'Done': [],",
          "};",
          "",
          "var WORKFLOW_ACTIONS = {",
          "    'approved': { label: 'Approve', icon: '', style: 'success', apiPayload: {\"id\": \"__PK__\", "
          "\"arr\": [\"$primaryKey\"], \"k\": \"$primaryKey \", \"$primaryKey\": 1}, primaryKeyField: 'order_id', "
          "endpoint: 'orders/approve', notification: {\"type\": \"info\", \"message\": \"Approved\"} },",
          "    'rejected': { label: 'Reject', icon: 'x', style: 'danger', confirm: true, apiPayload: {}, "
          "primaryKeyField: 'order_id', endpoint: '', notification: null },",
          "    'ask': { label: '', icon: '', style: 'primary', confirm: \"Sure?\", apiPayload: {}, "
          "primaryKeyField: 'order_id', endpoint: 'orders/change-status', notification: {} },",
          "    'quiet': { label: '', icon: '', style: '', apiPayload: {}, primaryKeyField: 'order_id', "
          "endpoint: 'orders/change-status', notification: {} },",
          "    '': { label: '', icon: '', style: 'primary', apiPayload: {}, primaryKeyField: 'order_id', "
          "endpoint: 'orders/change-status', notification: {} },",
          "};",
          "",
          "var workflowRecordId = null;",
      }));
  // The script's last line is a lone closing brace with no break after it.
  EXPECT_EQ(lines.back(), "}");
}

TEST(WorkflowScript, NoTransitionsAndNoApiPath) {
  // Without apiPath the path segment is empty, giving '//change-status' in the URL constant and
  // '/change-status' as the default endpoint. Without transitions the object is written with no
  // entries. Without pageId the Metronic modal id becomes kt__workflow_modal.
  const std::string script = generate_workflow_actions_js(MarkupStyle::Metronic, json(R"({"workflowActions": [{}]})"));
  EXPECT_NE(script.find("const API_CHANGE_STATUS_URL = API_BASE_URL + '//change-status';\n\n"
                        "var WORKFLOW_TRANSITIONS = {\n};\n"),
            std::string::npos);
  EXPECT_NE(script.find("endpoint: '/change-status'"), std::string::npos);
  EXPECT_NE(script.find("document.getElementById('kt__workflow_modal')"), std::string::npos);
  EXPECT_EQ(script.back(), '}');
}

TEST(WorkflowScript, ValidJavaScriptInBothMarkups) {
  SKIP_WITHOUT_NODE();
  // Runs only where Node is available. The script for each style must be accepted by
  // passes_node_check.
  for (MarkupStyle style : {MarkupStyle::Metronic, MarkupStyle::Basic})
    EXPECT_TRUE(passes_node_check(generate_workflow_actions_js(style, json(ORDERS_PAGE))));
}

// Drives the generated functions with stand-ins for jQuery, Bootstrap and SweetAlert2.
TEST(WorkflowScript, ButtonsAndRequestFollowTheActions) {
  SKIP_WITHOUT_NODE();
  // Defines every global the generated script calls: API_BASE_URL, $ with $.ajax, document,
  // bootstrap.Modal, dataTable, showLoading, showNotification and Swal. Each one pushes a readable
  // entry into log. $.ajax only stores its options in lastAjax, so the drive code can call success
  // and error itself. Swal.fire resolves as confirmed at once.
  const std::string harness = R"JS(
var API_BASE_URL = 'http://api';
var window = {};
var log = [];
function fakeElement(selector) {
    return {
        text: function (t) { log.push(selector + ' text ' + t); return this; },
        empty: function () { return this; },
        html: function (h) { log.push(selector + ' html ' + h); return this; },
        append: function (el) { log.push(selector + ' append ' + el.markup); return this; },
        on: function () { return this; },
        addClass: function (c) { log.push(selector + ' +' + c); return this; },
        removeClass: function (c) { log.push(selector + ' -' + c); return this; }
    };
}
function $(arg) { var el = fakeElement(arg); el.markup = arg; return el; }
var lastAjax = null;
$.ajax = function (options) { lastAjax = options; };
var document = { getElementById: function () { return {}; } };
var bootstrap = { Modal: function () { this.show = function () { log.push('modal show'); }; this.hide = function () { log.push('modal hide'); }; } };
var dataTable = { ajax: { reload: function () { log.push('reload'); } } };
function showLoading(on) { log.push('loading ' + on); }
function showNotification(type, title, message) { log.push('notify ' + type + ' ' + title + ' ' + message); }
var Swal = { fire: function (options) { log.push('confirm ' + options.title + ' ' + options.confirmButtonText); return { then: function (f) { f({ isConfirmed: true }); } }; } };
)JS";
  // Opens the dialog for Draft, which has two transitions, and then for an unknown status. It runs
  // approve and answers it with success, then runs the confirmed reject and answers it first with
  // success:false and then with a transport error. The first printed line describes the approve
  // request and the rest is the log.
  const std::string drive = R"JS(
initWorkflowModal();
openWorkflowModal('R-1', 'Draft', 'Order 1');
openWorkflowModal('R-1', 'Nope', 'Order 1');
executeWorkflowAction('approved');
var sent = lastAjax;
sent.success({ success: true });
executeWorkflowAction('rejected');
lastAjax.success({ success: false, message: 'Denied' });
lastAjax.error({});
console.log(JSON.stringify({ url: sent.url, type: sent.type, data: sent.data, rejectedUrl: lastAjax.url }));
console.log(log.join('\n'));
)JS";
  struct Case {
    MarkupStyle style;
    std::vector<std::string> expected;
  };
  // Log lines each style must produce; they may appear anywhere in the output, in any order.
  // Metronic puts a message in the container for the status without transitions and reports both
  // failures. Basic instead adds and removes the visible class on <pageId>-workflow-modal, and its
  // list checks only the success notification and the confirm prompt.
  const Case cases[] = {
      {MarkupStyle::Metronic,
       {"#workflow-buttons-container append <button type=\"button\" class=\"btn btn-success\">Approve</button>",
        "#workflow-buttons-container append <button type=\"button\" class=\"btn btn-danger\"><i class=\"ki-outline "
        "ki-x fs-4 me-2\"></i>Reject</button>",
        "#workflow-buttons-container html <p class=\"text-muted fs-6\">No transitions available for this status.</p>",
        "notify info Success Approved", "confirm Confirm? Yes, Proceed", "notify error Error Denied",
        "notify error Error Action failed."}},
      {MarkupStyle::Basic,
       {"#workflow-buttons-container append <button type=\"button\" class=\"workflow-button "
        "workflow-button--approve\"> Approve</button>",
        "#workflow-buttons-container append <button type=\"button\" class=\"workflow-button "
        "workflow-button--reject\"><i class=\"icon icon-x\"></i> Reject</button>",
        "#orders-workflow-modal +visible", "#orders-workflow-modal -visible", "notify info Success Approved",
        "confirm Confirm? Yes, Proceed"}},
  };
  for (const Case& c : cases) {
    const auto run = run_node(harness + generate_workflow_actions_js(c.style, json(ORDERS_PAGE)) + drive);
    ASSERT_EQ(run.exit_code, 0) << run.output;
    const std::vector<std::string> lines = lines_of(run.output);
    EXPECT_EQ(lines[0],
              R"({"url":"http://api/orders/approve","type":"POST","data":"{\"id\":\"R-1\",\"arr\":[\"$primaryKey\"],)"
              R"(\"k\":\"$primaryKey \",\"$primaryKey\":1}","rejectedUrl":"http://api/"})");
    for (const std::string& line : c.expected)
      EXPECT_NE(std::find(lines.begin(), lines.end(), line), lines.end()) << line << "\n" << run.output;
  }
}

TEST(JsValueWriter, CompactJsonWithBlanks) {
  struct Case {
    const char* input;
    const char* written;
  };
  const Case cases[] = {
      {R"({"a": [1, -2, 2.5, true, null], "b": {}, "c": []})", R"({"a": [1, -2, 2.5, true, null], "b": {}, "c": []})"},
      {R"("it's \"q\" \\ \n\t\u0001 / \u007f é")", "\"it's \\\"q\\\" \\\\ \\n\\t\\u0001 / \x7f \xC3\xA9\""},
      {R"("\b\f\r\u001f")", R"("\b\f\r\u001f")"},
      {R"({"k\"ey": "v"})", R"({"k\"ey": "v"})"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.input);
    EXPECT_EQ(js_value_text(json(c.input)), c.written);
  }
}

}  // namespace
}  // namespace mivora
