// The generated files of a vanilla-js-auth CRUD page: the page script parses for every feature
// of the page, the markup carries the regions and ids the script drives, and payload texts
// reach the HTML and the script only escaped for where they land.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "basic_test_support.h"
#include "embedded/vanilla_js_auth_templates.h"
#include "output/embedded_folder.h"
#include "plugins/builtin/vanilla_js_auth/vanilla_js_auth.h"
#include "template/template_env.h"

namespace mivora {
namespace {

using basic_test::count_of;
using basic_test::parse;
using basic_test::ScratchDir;
using test_support::evaluated_after;

// A page with a field of each common kind and no optional feature switched on.
JsonValue base_page() {
  // customer_id, order_no and order_date are table fields with tableOrder 1, 2 and 3, the order
  // the header row test expects; the other three fields appear only in the form.
  return parse(R"({
    "pageId": "orders", "pageTitle": "Orders", "apiPath": "orders", "primaryKey": "order_id",
    "displayField": "order_no", "features": {},
    "fields": [
      {"name": "order_no", "label": "Order No", "type": "text", "required": true, "inTable": true, "tableOrder": 2},
      {"name": "customer_id", "label": "Customer", "type": "select", "inTable": true, "tableOrder": 1,
       "dataSource": {"type": "api", "resource": "customers", "select": ["id", "name"]}},
      {"name": "order_date", "label": "Date", "type": "date", "inTable": true, "tableOrder": 3},
      {"name": "amount", "label": "Amount", "type": "number", "decimalPlaces": 2},
      {"name": "is_paid", "label": "Paid", "type": "checkbox"},
      {"name": "note", "label": "Note", "type": "textarea", "textCase": "uppercase"}
    ]
  })");
}

// Assumes features is an object, as every Case page starts with an empty one.
JsonObject& features_of(JsonValue& page) { return page.get("features")->as_object(); }

// Appends one data filter, so that features can be combined.
void add_filter(JsonValue& page, const std::string& filter) {
  JsonObject& features = features_of(page);
  // Switched on with every call, so a filter added on its own is in effect.
  features.set("enableDataFilter", true);
  // operator[] creates the member when it is absent, and any value other than a list is replaced
  // before the append.
  JsonValue& list = features["dataFilters"];
  if (!list.is_array()) list = JsonArray{};
  list.as_array().push_back(parse(filter));
}

// One detail section whose summary counts items and sums qty but names no grand total field, so
// pages built with it show no grand total footer.
const char* const kDetails = R"([{"detailId": "order_items", "detailTitle": "Items", "primaryKey": "item_id",
    "fields": [{"name": "product_id", "label": "Product", "type": "text", "required": true},
               {"name": "qty", "label": "Qty", "type": "number"}],
    "summary": {"totalItems": true, "totalQtyField": "qty"}}])";

// One generation: the page plus the payload members it needs beside it.
struct Case {
  // Each Case starts from a fresh copy of the base page and no extra payload members.
  JsonValue page = base_page();
  // Members set on the payload after appConfig and pages, such as auth or liveSync, replacing any
  // member of the same name.
  JsonObject payload_extras;
};

using Change = std::function<void(Case&)>;

struct Feature {
  const char* name;
  // Applies the feature to a Case; features combine by running several of these on the same Case.
  Change on;
};

// A data filter `name` of `type` ("static", "api", "date", "dateRange", "monthYear"), inline
// or in the filter menu.
Feature data_filter(const char* feature, std::string name, std::string type, bool in_menu) {
  // Captures by value, so each lambda keeps its own name and type after data_filter returns. For
  // ("api filter in the menu", "api_menu", "api", true) the filter added is {"name": "api_menu",
  // "field": "region", "label": "Region", "display": "dropdown", "dataSource": {"type": "api",
  // "resource": "regions", "select": ["id", "name"]}}; the date types get only their type.
  return {feature, [name, type, in_menu](Case& c) {
            std::string source = R"({"type": ")" + type + R"(")";
            if (type == "static") source += R"(, "options": [{"value": "n", "text": "North"}])";
            if (type == "api") source += R"(, "resource": "regions", "select": ["id", "name"])";
            // Every filter reads the same field, region; the names differ, and the per-filter
            // handlers checked later are named after them.
            add_filter(c.page, R"({"name": ")" + name + R"(", "field": "region", "label": "Region", "display": ")" +
                                   (in_menu ? "dropdown" : "inline") + R"(", "dataSource": )" + source + "}}");
          }};
}

const std::vector<Feature>& features() {
  // Built once and kept for the life of the program; the matrix test applies each entry alone and
  // then all of them together, in this order.
  static const std::vector<Feature> list = {
      {"search", [](Case& c) { features_of(c.page).set("enableSearch", true); }},
      {"status filter inline", [](Case& c) { features_of(c.page).set("enableStatusFilter", true); }},
      {"status filter in the menu",
       [](Case& c) {
         features_of(c.page).set("enableStatusFilter", true);
         // The menu variant also moves the status filter to the field "state".
         features_of(c.page).set("statusFilter", parse(R"({"field": "state", "display": "dropdown"})"));
       }},
      data_filter("static filter inline", "static_inline", "static", false),
      data_filter("static filter in the menu", "static_menu", "static", true),
      data_filter("api filter inline", "api_inline", "api", false),
      data_filter("api filter in the menu", "api_menu", "api", true),
      data_filter("date filter inline", "date_inline", "date", false),
      data_filter("date filter in the menu", "date_menu", "date", true),
      data_filter("dateRange filter inline", "range_inline", "dateRange", false),
      data_filter("dateRange filter in the menu", "range_menu", "dateRange", true),
      data_filter("monthYear filter inline", "month_inline", "monthYear", false),
      data_filter("monthYear filter in the menu", "month_menu", "monthYear", true),
      {"lock",
       [](Case& c) {
         features_of(c.page).set("enableDistributedLock", true);
         // The info message carries the {ttl} placeholder that the generated message fills in.
         features_of(c.page).set("distributedLock", parse(R"({"ttl": 120, "infoMessage": "Locked for {ttl}"})"));
       }},
      {"lock with a detail lock",
       [](Case& c) {
         features_of(c.page).set("enableDistributedLock", true);
         features_of(c.page).set("distributedLock",
                                 parse(R"({"detailLock": {"resource": "order_items", "keyField": "product_id"}})"));
         // The detail lock points at the details' resource and key field, so the details are added
         // along with it.
         c.page.as_object().set("details", parse(kDetails));
       }},
      {"details", [](Case& c) { c.page.as_object().set("details", parse(kDetails)); }},
      {"duplicate", [](Case& c) { features_of(c.page).set("duplicateAllowed", true); }},
      {"workflow",
       [](Case& c) {
         // One action that posts the record's key to its own endpoint, reachable from the "draft"
         // state.
         c.page.as_object().set("workflowActions", parse(R"([{"actionId": "paid", "label": "Mark Paid",
             "api": {"endpoint": "orders/pay", "payload": {"id": "$primaryKey"}}}])"));
         c.page.as_object().set("workflow", parse(R"({"transitions": {"draft": ["paid"]}})"));
       }},
      {"export",
       [](Case& c) {
         c.page.as_object().set("exportFeatures", parse(R"({"filename": "Orders", "filters": [
             {"name": "customer_id", "label": "Customer", "type": "select",
              "dataSource": {"type": "api", "resource": "customers", "select": ["id", "name"]}}]})"));
       }},
      {"live sync",
       [](Case& c) {
         features_of(c.page).set("enableLiveSync", true);
         // Live sync needs both the page switch and the payload's liveSync member; with appCode
         // "shop" and apiPath "orders", the channel becomes "shop:orders".
         c.payload_extras.set("liveSync", parse(R"({"url": "wss://sync", "apiKey": "k"})"));
       }},
      {"auth with permissions",
       [](Case& c) {
         // Auth plus a permission for each action of the "orders" page, so the script gets its
         // login and permission checks.
         c.payload_extras.set("auth", parse(R"({"appCode": "shop", "authApiUrl": "https://auth"})"));
         c.payload_extras.set("permissions", parse(R"({"orders": {"read": "orders.read", "create": "orders.create",
             "update": "orders.update", "delete": "orders.delete"}})"));
       }},
      {"idgen reservation",
       [](Case& c) {
         (*c.page.get("fields")->get_array())[0].as_object().set(
             "defaultValue", parse(R"({"source": "idgen", "mode": "number", "resource": "orders", "reserve": true})"));
       }},
  };
  return list;
}

// Switches the editor from the default drawer to a modal.
void modal_editor(Case& c) { c.page.as_object().set("editorType", "modal"); }

// The page's HTML and script as written, plus the script's full path for the check in node.
struct Generated {
  std::string html;
  std::string script;
  std::string script_path;
};

Generated generate(const ScratchDir& out, const Case& c) {
  // The page is copied into pages and the extras are set afterwards, so an extra can replace
  // appConfig or pages too.
  JsonValue payload = parse(R"({"appConfig": {"appName": "Shop", "appCode": "shop"}})");
  payload.as_object().set("pages", JsonArray{c.page});
  for (const auto& [key, value] : c.payload_extras) payload.as_object().set(key, value);
  // Only the page's own files are generated, not the shared ones, so each test sees exactly what
  // this page produces.
  auto files = VanillaJsAuthPlugin().generate_page_files(payload, c.page, out.path());
  if (!files) {
    ADD_FAILURE() << basic_test::load_failed_message(files.error(), "vanilla-js-auth");
    // On failure the test is marked failed and an empty Generated is returned, so later checks
    // fail on empty text instead of reading files that do not exist.
    return {};
  }
  const std::string id = c.page.get("pageId")->as_string();
  // Files are named from pageId. All calls reuse one folder and overwrite the same two files, so
  // each result is read right after its own run.
  return {out.read(id + ".html"), out.read("js/" + id + ".js"), (out.path() / "js" / (id + ".js")).string()};
}

Generated generate(const ScratchDir& out, const Change& change = {}) {
  Case c;
  // An empty change leaves the plain base page.
  if (change) change(c);
  return generate(out, c);
}

Case with_every_feature() {
  Case c;
  // Later entries override earlier ones on the same key, so the status filter ends up in the menu
  // with field "state", and the lock is the one with a detail lock.
  for (const Feature& f : features()) f.on(c);
  return c;
}

using test_support::contains;

TEST(AuthPageScript, ParsesForEveryRowOfTheFeatureMatrix) {
  SKIP_WITHOUT_NODE();
  ScratchDir out;
  // Each case is named for SCOPED_TRACE: no feature, each feature alone, then every feature with
  // the drawer and with the modal editor.
  std::vector<std::pair<std::string, Case>> cases;
  cases.emplace_back("no feature", Case{});
  for (const Feature& f : features()) {
    Case alone;
    f.on(alone);
    cases.emplace_back(f.name, alone);
  }
  cases.emplace_back("every feature, drawer", with_every_feature());
  Case modal = with_every_feature();
  modal_editor(modal);
  cases.emplace_back("every feature, modal", modal);

  for (const auto& [name, c] : cases) {
    SCOPED_TRACE(name);
    const Generated g = generate(out, c);
    ASSERT_FALSE(g.script.empty());
    const auto check = basic_test::node_check_file(g.script_path);
    // A non-zero exit from node fails the row and prints node's output.
    EXPECT_EQ(check.exit_code, 0) << check.output;
  }
}

TEST(AuthPageScript, OptionalPartsFollowTheirSwitches) {
  ScratchDir out;
  const Generated plain = generate(out);
  // With no feature on, the plain page may always create and loads none of the optional helpers
  // listed below.
  EXPECT_TRUE(contains(plain.script, "        restoreFilters();\n        initDataTable();\n        initEventListeners();"));
  EXPECT_TRUE(contains(plain.script, "const CAN_CREATE = true;"));
  for (const char* absent : {"function initToolbarSelect2", "function initToolbarFilters", "function acquireLock",
                             "function duplicateRecord", "onSearchInputKeyup", "LOCK_RESOURCE", "requireLogin",
                             "requirePermission", "connectLiveSync", "X-Request-ID", "idgenReservationToken",
                             "initWorkflowModal", "bootstrap.Modal", "function resetMenuFilters", "decodeTitleText"})
    EXPECT_FALSE(contains(plain.script, absent)) << absent;

  const Generated rich = generate(out, with_every_feature());
  // With every feature at once, the toolbar filters initialise before the table. The script holds
  // both lock kinds and per-filter handlers named after each filter, plus the auth, live sync,
  // workflow, export and detail calls.
  for (const char* present :
       {"        initToolbarSelect2();\n", "        initToolbarFilters(initDataTable);\n", "function acquireLock",
        "function acquireDetailLock", "function duplicateRecord", "onSearchInputKeyup", "onFilterStaticInlineChange",
        "onFilterMonthInlineMonthChange", "onFilterDateMenuClear", "function resetMenuFilters",
        // A session first, whatever the page's permissions, then the read permission.
        "    if (!requireLogin()) return;\n    if (PERM_READ && !requirePermission(PERM_READ)) return;\n",
        "connectLiveSync(\"shop:orders\");", "headers['X-Request-ID'] = currentRequestId;",
        "    initWorkflowModal();\n", "$('#btn-export-submit').on('click', _submitExport);", "clearOrderItemsItems();",
        "applyOrderItemsViewMode();", "function confirmIdgenReservation", "KTDrawer.getOrCreateInstance"})
    EXPECT_TRUE(contains(rich.script, present)) << present;
  // Only the filters in the toolbar act on change; those in the menu wait for "Apply".
  EXPECT_FALSE(contains(rich.script, "onFilterStaticMenuChange"));
  // Two of the feature list's data filters use an api source: api_inline and api_menu.
  EXPECT_TRUE(contains(rich.script, "var apiFilterCount = 2;"));
}

TEST(AuthPageScript, CompositeEndpointsAndTheWrappedRecordOfAPageWithDetails) {
  SKIP_WITHOUT_NODE();
  ScratchDir out;
  const Generated plain = generate(out, [](Case& c) { c.page.as_object().set("apiPath", "sales-order"); });
  // Without details, the record endpoints are plain paths under apiPath, and the payload is sent
  // unwrapped.
  EXPECT_EQ(evaluated_after(plain.script, "const API_FIRST_URL = API_BASE_URL + "), R"("/sales-order/first")");
  EXPECT_EQ(evaluated_after(plain.script, "const API_CREATE_URL = API_BASE_URL + "), R"("/sales-order/create")");
  EXPECT_TRUE(contains(plain.script, "    var sendPayload = payload;\n"));

  const Generated g = generate(out, [](Case& c) {
    c.page.as_object().set("apiPath", "sales-order");
    c.page.as_object().set("details", parse(kDetails));
  });
  // With details, read, create and update switch to the composite endpoints, while the list and
  // delete stay plain.
  EXPECT_EQ(evaluated_after(g.script, "const API_DATATABLES_URL = API_BASE_URL + "), R"("/sales-order/datatables")");
  EXPECT_EQ(evaluated_after(g.script, "const API_FIRST_URL = API_BASE_URL + "), R"("/sales-order/read-composite")");
  EXPECT_EQ(evaluated_after(g.script, "const API_CREATE_URL = API_BASE_URL + "), R"("/sales-order/create-composite")");
  EXPECT_EQ(evaluated_after(g.script, "const API_UPDATE_URL = API_BASE_URL + "), R"("/sales-order/update-composite")");
  EXPECT_EQ(evaluated_after(g.script, "const API_DELETE_URL = API_BASE_URL + "), R"("/sales-order/delete")");
  // The record is wrapped under apiPath with hyphens turned into underscores, so "sales-order"
  // gives "sales_order"; the detail rows go in under their detailId.
  EXPECT_EQ(evaluated_after(g.script, "    sendPayload[", "]"), R"("sales_order")");
  EXPECT_TRUE(contains(g.script, "    payload[\"order_items\"] = collectOrderItemsItems(isEdit);\n"));

  // Details that are not a list give no sections, so the page keeps the plain endpoints too.
  const Generated not_a_list = generate(out, [](Case& c) { c.page.as_object().set("details", parse(R"({"a": 1})")); });
  EXPECT_EQ(evaluated_after(not_a_list.script, "const API_FIRST_URL = API_BASE_URL + "), R"("/orders/first")");
  EXPECT_TRUE(contains(not_a_list.script, "    var sendPayload = payload;\n"));
  EXPECT_FALSE(contains(not_a_list.html, "Grand Total"));
}

TEST(AuthPageScript, PayloadTextsInScriptLiteralsKeepTheirExactValue) {
  SKIP_WITHOUT_NODE();
  ScratchDir out;
  // Each text holds a quote, a backslash or a closing script tag, placed in the lock, the status
  // filter, the api path, a data filter and a permission.
  const Generated g = generate(out, [](Case& c) {
    JsonObject& f = features_of(c.page);
    f.set("enableDistributedLock", true);
    f.set("distributedLock", parse(R"({"ttl": 150, "resource": "it's", "ownerPrefix": "a\"b\\",
        "infoMessage": "Don't close: locked for {ttl}"})"));
    f.set("enableStatusFilter", true);
    f.set("statusFilter", parse(R"({"field": "o'k</script>"})"));
    c.page.as_object().set("apiPath", "it's/x");
    add_filter(c.page,
               R"({"name": "region", "field": "re'gion", "dataSource": {"type": "api", "resource": "reg'ions"}})");
    c.payload_extras.set("auth", parse("{}"));
    c.payload_extras.set("permissions", parse(R"({"orders": {"read": "can't read"}})"));
  });
  // The script must still parse, so no quote broke out of its literal.
  ASSERT_EQ(basic_test::node_check_file(g.script_path).exit_code, 0) << g.script;
  // The script text holds the JSON escape of the quote, and the browser the message itself.
  EXPECT_TRUE(contains(g.script, R"("Don\u0027t close: locked for 2 minutes")"));
  // A ttl of 150 is shown as 2 minutes in the message.
  EXPECT_EQ(evaluated_after(g.script, "title: 'Distributed Lock',\n            text: "),
            R"("Don't close: locked for 2 minutes")");
  EXPECT_EQ(evaluated_after(g.script, "const LOCK_RESOURCE = "), R"("it's")");
  EXPECT_EQ(evaluated_after(g.script, "const LOCK_OWNER_PREFIX = "), R"("a\"b\\")");
  EXPECT_EQ(evaluated_after(g.script, "const PERM_READ = "), R"("can't read")");
  EXPECT_EQ(evaluated_after(g.script, "const API_DATATABLES_URL = API_BASE_URL + "), R"("/it's/x/datatables")");
  EXPECT_EQ(evaluated_after(g.script, "conditions.push({ key: ", ", operator: '=', value: statusValue"),
            R"("o'k</script>")");
  EXPECT_EQ(evaluated_after(g.script, "loadFilterOptions($('#filter-region'), ", ",\n"), R"("reg'ions")");
  // The closing script tag from the status field never appears raw in the script.
  EXPECT_FALSE(contains(g.script, "</script>"));
}

TEST(AuthPageScript, TitleIsHtmlWhereTheScriptHandsItToHtmlAndDecodedWhereShownAsText) {
  ScratchDir out;
  const Generated g = generate(out, [](Case& c) { c.page.as_object().set("pageTitle", "A & B <x>"); });
  // The raw title survives only in the header comment; everywhere else it is escaped.
  EXPECT_EQ(count_of(g.script, "A & B"), 1u) << "only in the header comment";
  // The table's texts and dialog titles are HTML: the entities show as typed.
  EXPECT_TRUE(contains(g.script, "emptyTable: 'No A \\u0026amp; B \\u0026lt;x\\u0026gt; data available',"));
  EXPECT_TRUE(contains(g.script, "title: 'Delete A \\u0026amp; B \\u0026lt;x\\u0026gt;?',"));
  // The panel title, a dialog's text and the notifications are plain text: decoded first.
  EXPECT_TRUE(contains(g.script, "$('#panel-title').text(decodeTitleText('Edit A \\u0026amp; B \\u0026lt;x\\u0026gt;'));"));
  EXPECT_TRUE(
      contains(g.script, "text: decodeTitleText('A \\u0026amp; B \\u0026lt;x\\u0026gt; data successfully deleted.'),"));
  EXPECT_TRUE(contains(g.script,
                  "showNotification('success', 'Data Refreshed', "
                  "decodeTitleText('A \\u0026amp; B \\u0026lt;x\\u0026gt; data has been reloaded.'));"));
  // decodeTitleText is defined in the script itself, so the text() calls above need nothing from
  // outside it.
  EXPECT_TRUE(contains(g.script, "function decodeTitleText(text)"));
  // What a back-end message says is shown as it came.
  EXPECT_TRUE(contains(g.script, "showNotification('error', 'Error', (response && response.message) || (isEdit ? "));

  const Generated plain = generate(out);
  // A title with nothing to escape is written plainly, with no decode call.
  EXPECT_TRUE(contains(plain.script, "$('#panel-title').text('Edit Orders');"));
}

// The conditions of the range and month filters, run in node on the script's own functions.
TEST(AuthPageScript, DateConditionsOfRangeAndMonthFilters) {
  SKIP_WITHOUT_NODE();
  ScratchDir out;
  const Generated g = generate(out, [](Case& c) {
    add_filter(c.page, R"({"name": "period", "field": "d", "dataSource": {"type": "dateRange"}})");
    add_filter(c.page, R"({"name": "month", "field": "d", "dataSource": {"type": "monthYear"}})");
  });
  // Cuts the script from pad2 up to the conditions comment, a slice that holds the two date
  // helpers the probe calls.
  const std::size_t from = g.script.find("function pad2(n)");
  const std::size_t to = g.script.find("// The conditions of a list request");
  ASSERT_NE(from, std::string::npos);
  ASSERT_NE(to, std::string::npos);
  // Eight calls give six conditions. February 2024 ends on the 29th, a leap month, and a year
  // alone spans the whole year. A month without a year adds nothing, and a one-sided range becomes
  // >= or <=. An empty range adds nothing.
  const std::string probe = g.script.substr(from, to - from) + R"(
var c = [];
addMonthYearCondition(c, 'd', '2', '2024');
addMonthYearCondition(c, 'd', '12', '2023');
addMonthYearCondition(c, 'd', '', '2025');
addMonthYearCondition(c, 'd', '5', '');
addDateRangeCondition(c, 'd', '2024-01-10', '2024-03-20');
addDateRangeCondition(c, 'd', '2024-01-10', '');
addDateRangeCondition(c, 'd', '', '2024-03-20');
addDateRangeCondition(c, 'd', '', '');
process.stdout.write(JSON.stringify(c.map(function (x) { return x.operator + ' ' + JSON.stringify(x.value); })));
)";
  const auto run = test_support::run_node(probe);
  EXPECT_EQ(run.output, R"(["BETWEEN [\"2024-02-01\",\"2024-02-29\"]","BETWEEN [\"2023-12-01\",\"2023-12-31\"]",)"
                        R"("BETWEEN [\"2025-01-01\",\"2025-12-31\"]","BETWEEN [\"2024-01-10\",\"2024-03-20\"]",)"
                        R"(">= \"2024-01-10\"","<= \"2024-03-20\""])");
}

TEST(AuthPageScript, LockTimerIsClampedToWhatBrowsersAccept) {
  ScratchDir out;
  const Generated g = generate(out, [](Case& c) {
    features_of(c.page).set("enableDistributedLock", true);
    features_of(c.page).set("distributedLock", parse(R"({"ttl": 5000000})"));
  });
  EXPECT_TRUE(contains(g.script, "const LOCK_TTL = 5000000;"));
  // 2147483 seconds is 2147483000 ms, just under 2^31 - 1 ms, the longest delay setTimeout
  // accepts; LOCK_TTL keeps the configured 5000000.
  EXPECT_TRUE(contains(g.script, "const LOCK_TIMER_MS = Math.min(LOCK_TTL, 2147483) * 1000;"));
  EXPECT_EQ(count_of(g.script, "}, LOCK_TIMER_MS);"), 2u);  // the edit and the delete timers
  // No timer may multiply the unclamped ttl.
  EXPECT_FALSE(contains(g.script, "LOCK_TTL * 1000"));
}

TEST(AuthPageHtml, HeaderRowIsTheNumberTheTableFieldsInOrderAndActions) {
  ScratchDir out;
  const Generated g =
      generate(out, [](Case& c) { (*c.page.get("fields")->get_array())[2].as_object().set("width", "120px"); });
  // The cells follow tableOrder, Customer (1), Order No (2), Date (3), between the number column
  // and Actions.
  EXPECT_TRUE(contains(g.html,
                  "<th class=\"w-50px\">#</th>\n"
                  "                                                <th class=\"min-w-150px\">Customer</th>\n"
                  "                                                <th class=\"min-w-150px\">Order No</th>\n"
                  "                                                <th style=\"width: 120px;\">Date</th>\n"
                  "                                                <th class=\"text-end min-w-100px\">Actions</th>"))
      << g.html;

  const Generated bare = generate(out, [](Case& c) { c.page.as_object().set("fields", JsonArray{}); });
  // With no fields, only the number column and Actions remain.
  EXPECT_EQ(count_of(bare.html, "</th>"), 2u);
}

TEST(AuthPageHtml, DrawerOrModalEditor) {
  ScratchDir out;
  const auto with_details = [](Case& c) { c.page.as_object().set("details", parse(kDetails)); };
  const Generated drawer = generate(out, with_details);
  for (const char* id : {"kt_orders_drawer", "kt_orders_drawer_close", "panel-title", "orders-form", "order-id",
                         "btn-cancel", "btn-save", "btn-add-order-items", "order-items-table"})
    EXPECT_EQ(count_of(drawer.html, std::string("id=\"") + id + "\""), 1u) << id;
  // The footer shows a grand total only when a section sums one: otherwise it would stay 0.
  EXPECT_FALSE(contains(drawer.html, "footer-grand-total"));
  const Generated summed = generate(out, [](Case& c) {
    c.page.as_object().set("details", parse(R"([{"detailId": "order_items", "primaryKey": "item_id",
        "fields": [{"name": "qty", "type": "number"}], "summary": {"grandTotalField": "qty"}}])"));
  });
  EXPECT_EQ(count_of(summed.html, "id=\"footer-grand-total\""), 1u);
  EXPECT_TRUE(contains(summed.html, "card-footer d-flex justify-content-between align-items-center"));
  // The drawer is 400px wide by default and 1100px from the lg breakpoint, and its heading is the
  // page title followed by "Information".
  EXPECT_TRUE(contains(drawer.html, "data-kt-drawer-width=\"{default:'400px', 'lg': '1100px'}\""));
  EXPECT_TRUE(contains(drawer.html, ">Orders Information</h3>"));

  const Generated modal = generate(out, [&](Case& c) {
    with_details(c);
    modal_editor(c);
  });
  // The modal carries the same form, title and buttons under modal ids.
  for (const char* id : {"kt_orders_modal", "kt_orders_modal_header", "kt_orders_modal_close", "kt_orders_modal_scroll",
                         "panel-title", "orders-form", "order-id", "btn-cancel", "btn-save"})
    EXPECT_EQ(count_of(modal.html, std::string("id=\"") + id + "\""), 1u) << id;
  // The modal holds the form alone.
  for (const char* absent : {"kt_orders_drawer", "footer-grand-total", "btn-add-order-items", "Information</h3>"})
    EXPECT_FALSE(contains(modal.html, absent)) << absent;
  EXPECT_TRUE(contains(modal.html, "modal-dialog modal-dialog-centered mw-650px"));
  // A static backdrop stops a click outside from closing the modal, while the Escape key still
  // closes it.
  EXPECT_TRUE(
      contains(modal.script, "bootstrap.Modal.getOrCreateInstance(modalEl, { backdrop: 'static', keyboard: true });"));
  EXPECT_FALSE(contains(modal.script, "KTDrawer"));
}

TEST(AuthPageHtml, KeyFieldInTheFormReplacesTheHiddenKeyInput) {
  ScratchDir out;
  const Generated g = generate(out, [](Case& c) { c.page.as_object().set("primaryKey", "order_no"); });
  // Ids replace underscores with hyphens, so the key field order_no is the only element with id
  // order-no.
  EXPECT_EQ(count_of(g.html, "id=\"order-no\""), 1u);
  EXPECT_FALSE(contains(g.html, "type=\"hidden\" id=\"order-no\""));
  // The update still reads the key from the element with that id.
  EXPECT_TRUE(contains(g.script, "payload[\"order_no\"] = $('#order-no').val();"));
}

TEST(AuthPageHtml, FiltersInlineAndInTheMenu) {
  ScratchDir out;
  const Generated inline_only = generate(out, [](Case& c) {
    features_of(c.page).set("enableStatusFilter", true);
    // A null width and no display leave the region filter inline at the default width.
    add_filter(c.page, R"({"name": "region", "field": "region", "width": null,
                           "dataSource": {"type": "static", "options": [{"value": "n", "text": "North"}]}})");
  });
  // With every filter inline there is no menu, so neither its panel nor its buttons appear.
  for (const char* absent : {"Filter Options", ">Reset<", ">Apply<", "btn-filter"})
    EXPECT_FALSE(contains(inline_only.html, absent)) << absent;
  EXPECT_TRUE(contains(inline_only.html, "<option value=\"n\">North</option>"));

  // Options that are not a list give none beside "All", for the status and the data filters.
  const Generated mapped = generate(out, [](Case& c) {
    features_of(c.page).set("enableStatusFilter", true);
    features_of(c.page).set("statusFilter", parse(R"({"field": "state", "options": {"a": 1}})"));
    add_filter(c.page, R"({"name": "region", "field": "region", "dataSource": {"type": "static", "options": {"a": 1}}})");
  });
  // There is one "All" each for the status filter and the region filter, and the mapped options
  // add no blank option.
  EXPECT_EQ(count_of(mapped.html, "<option value=\"\">All</option>"), 2u);
  EXPECT_EQ(count_of(mapped.html, "<option value=\"\"></option>"), 0u);
  // A null width takes the default, like a missing one.
  EXPECT_TRUE(contains(inline_only.html,
                  "<select id=\"filter-status\" class=\"form-select form-select-solid\" "
                  "data-hide-search=\"true\" style=\"width: 125px;\">"));
  EXPECT_TRUE(contains(inline_only.html,
                  "<select id=\"filter-region\" class=\"form-select form-select-solid\" "
                  "style=\"width: 125px;\">"));

  const Generated menu = generate(out, [](Case& c) {
    // The period filter's own "dropdown" display is what brings in the filter menu; the day filter
    // keeps its 200px width on a wrapper with a clear button.
    add_filter(c.page, R"({"name": "period", "field": "d", "display": "dropdown", "width": "90px",
                           "dataSource": {"type": "monthYear"}})");
    add_filter(c.page, R"({"name": "day", "field": "d", "width": "200px", "dataSource": {"type": "date"}})");
  });
  EXPECT_EQ(count_of(menu.html, "Filter Options"), 1u);
  EXPECT_EQ(count_of(menu.html, ">Reset</button>"), 1u);
  EXPECT_EQ(count_of(menu.html, ">Apply</button>"), 1u);
  EXPECT_TRUE(contains(menu.html, "<div class=\"position-relative\" style=\"width: 200px;\">"));
  EXPECT_TRUE(contains(menu.html, "id=\"filter-day-clear\""));
  // A month-year filter without bounds: "All", then 2000 to 2090; the months in Indonesian.
  const std::size_t year_select = menu.html.find("id=\"filter-period-year\"");
  ASSERT_NE(year_select, std::string::npos);
  const std::string years = menu.html.substr(year_select, menu.html.find("</select>", year_select) - year_select);
  // 92 options: "All" plus the 91 years from 2000 through 2090.
  EXPECT_EQ(count_of(years, "<option"), 92u);
  EXPECT_TRUE(contains(years,
                  "<option value=\"\">All</option>\n"
                  "                                                    <option value=\"2000\">2000</option>"));
  EXPECT_TRUE(contains(years, "<option value=\"2090\">2090</option>"));
  EXPECT_FALSE(contains(years, "2091"));
  const char* const months[] = {"Januari", "Februari", "Maret",     "April",   "Mei",      "Juni",
                                "Juli",    "Agustus",  "September", "Oktober", "November", "Desember"};
  // Month values run from 1 to 12, written as numbers without a leading zero.
  for (int m = 0; m < 12; ++m)
    EXPECT_TRUE(contains(menu.html, "<option value=\"" + std::to_string(m + 1) + "\">" + months[m] + "</option>"))
        << months[m];
}

TEST(AuthPageHtml, PayloadTextsAreEscapedEverywhereInThePage) {
  ScratchDir out;
  const Generated g = generate(out, [](Case& c) {
    c.page.as_object().set("pageTitle", "A & B <x>");
    c.page.as_object().set("pageSubtitle", "<i>sub</i>");
    c.page.as_object().set("details", parse(kDetails));
    features_of(c.page).set("enableSearch", true);
    c.page.as_object().set("headerMenu", parse(R"J([{"type": "heading", "label": "<b>"},
        {"label": "Run", "onclick": "go(\"x\")"}, {"label": "Sub", "children": [{"label": "C", "href": "a\"b"}]}])J"));
  });
  EXPECT_FALSE(contains(g.html, "A & B"));
  EXPECT_FALSE(contains(g.html, "<x>"));
  // Seven escaped copies of the title, one for each place named in the message.
  EXPECT_EQ(count_of(g.html, "A &amp; B &lt;x&gt;"), 7u)
      << "title, breadcrumb, heading, add button, search placeholder, panel title, details heading";
  EXPECT_TRUE(contains(g.html, "<title>A &amp; B &lt;x&gt; - Shop</title>"));
  // The slash in the closing tag is escaped too, as &#x2f;.
  EXPECT_TRUE(contains(g.html, "&lt;i&gt;sub&lt;&#x2f;i&gt;"));
  // Attribute values escape their double quotes, and the onclick handler gets "; return false;"
  // appended so the link does not navigate.
  EXPECT_TRUE(contains(g.html, "onclick=\"go(&quot;x&quot;); return false;\""));
  EXPECT_TRUE(contains(g.html, "href=\"a&quot;b\""));
}

TEST(AuthPageHtml, ScriptsLoadInOrder) {
  ScratchDir out;
  // The global bundles, then DataTables, then config.js, all in this exact order before the app's
  // own scripts.
  const std::string tail =
      "    <script src=\"assets/plugins/global/plugins.bundle.js\"></script>\n"
      "    <script src=\"assets/js/scripts.bundle.js\"></script>\n"
      "    <script src=\"assets/plugins/custom/datatables/datatables.bundle.js\"></script>\n"
      "    <script src=\"js/config.js\"></script>\n";
  const Generated plain = generate(out);
  EXPECT_TRUE(contains(plain.html, tail + "    <script src=\"js/common.js\"></script>\n"
                                     "    <script src=\"js/orders.js\"></script>\n"));
  const Generated with_auth = generate(out, [](Case& c) { c.payload_extras.set("auth", parse("{}")); });
  // auth.js comes only with an auth member, between config.js and common.js, and the page script
  // stays last.
  EXPECT_TRUE(contains(with_auth.html, tail + "    <script src=\"js/auth.js\"></script>\n"
                                         "    <script src=\"js/common.js\"></script>\n"));
}

// The field macros are not used by the plugin's pages; rendering them through a small
// template keeps them valid.
TEST(AuthFieldMacros, RenderEveryControlKind) {
  // The probe template imports render_field and renders each field followed by "|"; every other
  // name resolves to the plugin's embedded templates.
  TemplateEnv env = create_template_env([](std::string_view name) -> std::optional<std::string> {
    if (name == "probe.html.j2")
      return std::string(R"({% from "macros/fields.html.j2" import render_field %})"
                         R"({% for f in fields %}{{ render_field(f, layout) }}|{% endfor %})");
    return load_embedded_text(embedded::vanilla_js_auth_templates(), name);
  });
  const JsonValue fields = parse(R"([
    {"name": "order_no", "label": "No <1>", "type": "text", "required": true, "helpText": "a & b"},
    {"name": "note", "label": "Note", "type": "textarea"},
    {"name": "qty", "label": "Qty", "type": "number"},
    {"name": "is_paid", "label": "Paid", "type": "checkbox", "defaultValue": true},
    {"name": "status", "label": "Status", "type": "select",
     "dataSource": {"type": "static", "options": [{"value": "d", "text": "Draft"}]}},
    {"name": "due", "label": "Due", "type": "date"},
    {"name": "stamp", "label": "Stamp", "type": "timestamp"},
    {"name": "at", "label": "At", "type": "time"}])");
  for (const char* layout : {"vertical", "horizontal"}) {
    SCOPED_TRACE(layout);
    JsonValue context = parse("{}");
    context.as_object().set("fields", fields);
    context.as_object().set("layout", layout);
    auto html = render_template(env, "probe.html.j2", context);
    ASSERT_TRUE(html) << html.error().to_string();
    // Names map to ids with hyphens (is_paid becomes is-paid), labels and help texts are escaped,
    // and a timestamp field renders as datetime-local.
    for (const char* piece :
         {"id=\"form-group-order-no\"", "class=\"form-label required", ">No &lt;1&gt;</label>", "a &amp; b",
          "id=\"order-no-error\"", "<textarea id=\"note\"", "<input type=\"number\" id=\"qty\"",
          "type=\"checkbox\" id=\"is-paid\" checked", "id=\"is-paid-label\"", "data-control=\"select2\"",
          "<option value=\"d\">Draft</option>", "<input type=\"date\" id=\"due\"",
          "<input type=\"datetime-local\" id=\"stamp\"", "<input type=\"time\" id=\"at\""})
      EXPECT_TRUE(contains(*html, piece)) << piece << "\n" << *html;
    // One error element per field, eight in all, in either layout.
    EXPECT_EQ(count_of(*html, "-error\""), 8u);
    // The col-lg-9 column class appears in the horizontal layout and in no other.
    EXPECT_EQ(contains(*html, "col-lg-9"), std::string_view(layout) == "horizontal");
  }
}

}  // namespace
}  // namespace mivora
