// The generated page files of vanilla-js-custom: the page script parses for every feature
// combination, the markup carries what the scripts and the stylesheet rely on, and the
// script's endpoints, permissions and payload texts follow the page.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "basic_test_support.h"
#include "plugins/builtin/vanilla_js_custom/vanilla_js_custom.h"

namespace mivora {
namespace {

using basic_test::count_of;
using basic_test::parse;
using basic_test::ScratchDir;
using test_support::contains;
using test_support::evaluated_after;

// The apiPath sales-orders differs from the pageId orders, so endpoint checks can tell the two
// apart. Three of the five fields are inTable, which gives the five header cells counted below.
// features starts empty so each Feature adds its own keys.
JsonValue base_payload() {
  return parse(R"({
    "appConfig": {"appName": "Shop", "appCode": "SHOP", "plugin": "vanilla-js-custom",
                  "apiBaseUrl": "http://127.0.0.1:3000/api"},
    "pages": [{
      "pageId": "orders",
      "pageTitle": "Orders",
      "pageSubject": "Order",
      "apiPath": "sales-orders",
      "primaryKey": "order_id",
      "displayField": "order_no",
      "features": {},
      "fields": [
        {"name": "order_no", "label": "Order No", "type": "text", "required": true, "inTable": true},
        {"name": "customer_id", "label": "Customer", "type": "select", "inTable": true,
         "dataSource": {"type": "api", "resource": "customers", "select": ["customer_id", "name"]}},
        {"name": "status", "label": "Status", "type": "select", "inTable": true,
         "dataSource": {"type": "static", "options": [{"value": "draft", "text": "Draft"},
                                                      {"value": "approved", "text": "Approved"}]}},
        {"name": "order_date", "label": "Date", "type": "date"},
        {"name": "is_paid", "label": "Paid", "type": "checkbox"}
      ]
    }]
  })");
}

// Returns the first page as a mutable object so that the Features and tests can edit the payload
// in place.
JsonObject& page_of(JsonValue& payload) { return (*payload.get("pages")->get_array())[0].as_object(); }
// base_payload always has a features object, so the as_object call has something to convert.
JsonObject& features_of(JsonValue& payload) { return page_of(payload)["features"].as_object(); }

// Appends to the page's dataFilters, so that features can be combined.
void add_filters(JsonValue& payload, const JsonValue& filters) {
  // Each call switches the data filter on again; that repeat is harmless, and it lets any filter
  // feature come first.
  features_of(payload).set("enableDataFilter", true);
  JsonValue& list = features_of(payload)["dataFilters"];
  // The first call creates the list and later calls append to it, so the static, api and date
  // filter features can be combined into one list.
  if (!list.is_array()) list = JsonArray{};
  for (const JsonValue& f : filters.as_array()) list.as_array().push_back(f);
}

// The detail id order_items is where the script's OrderItems function names and the order-items
// ids of the markup come from.
const char* kDetails = R"([{"detailId": "order_items", "detailTitle": "Items", "primaryKey": "item_id",
    "fields": [{"name": "product_id", "label": "Product", "type": "text", "required": true},
               {"name": "qty", "label": "Qty", "type": "number"}]}])";

// name selects the feature in with() and labels the on and off payloads in the parse test; on
// edits a payload in place.
struct Feature {
  const char* name;
  std::function<void(JsonValue&)> on;
};

// Several features write the same keys. The detail lock also sets details, and the page
// permissions also set auth. lock and detail lock both replace distributedLock, so in with_all the
// later detail lock leaves only its detailLock object, with no ttl or infoMessage.
const Feature kFeatures[] = {
    {"search", [](JsonValue& p) { features_of(p).set("enableSearch", true); }},
    {"status filter",
     [](JsonValue& p) {
       features_of(p).set("enableStatusFilter", true);
       features_of(p).set("statusFilter", parse(R"({"field": "status", "label": "State"})"));
     }},
    {"static data filter",
     [](JsonValue& p) {
       add_filters(p, parse(R"([{"name": "region", "field": "region_code", "label": "Region",
           "dataSource": {"type": "static", "options": [{"value": "n", "text": "North"}]}}])"));
     }},
    {"api data filter",
     [](JsonValue& p) {
       add_filters(p, parse(R"([{"name": "warehouse", "field": "warehouse_id", "label": "Warehouse",
           "dataSource": {"type": "api", "resource": "warehouses", "select": ["id", "name"]}}])"));
     }},
    {"date filters",
     [](JsonValue& p) {
       add_filters(p, parse(R"([{"name": "due", "field": "due_on", "dataSource": {"type": "date"}},
           {"name": "created_at", "field": "created_at", "dataSource": {"type": "dateRange"}},
           {"name": "period", "field": "period", "dataSource": {"type": "monthYear"}}])"));
     }},
    {"lock",
     [](JsonValue& p) {
       features_of(p).set("enableDistributedLock", true);
       features_of(p).set("distributedLock", parse(R"({"ttl": 120, "infoMessage": "Locked for {ttl}"})"));
     }},
    {"details", [](JsonValue& p) { page_of(p).set("details", parse(kDetails)); }},
    {"detail lock",
     [](JsonValue& p) {
       features_of(p).set("enableDistributedLock", true);
       features_of(p).set("distributedLock",
                          parse(R"({"detailLock": {"resource": "order_items", "keyField": "product_id"}})"));
       page_of(p).set("details", parse(kDetails));
     }},
    {"duplicate", [](JsonValue& p) { features_of(p).set("duplicateAllowed", true); }},
    {"workflow",
     [](JsonValue& p) {
       page_of(p).set("workflow", parse(R"({"statusField": "status"})"));
       page_of(p).set("workflowActions", parse(R"([{"actionId": "approve", "label": "Approve",
           "icon": "check-circle", "from": ["draft"], "to": "approved",
           "api": {"endpoint": "sales-orders/approve"}}])"));
     }},
    {"export",
     [](JsonValue& p) {
       page_of(p).set("exportFeatures", parse(R"({"filename": "Orders", "formats": ["csv", "xlsx"],
           "filters": [{"name": "created_at", "label": "Created", "type": "date"}]})"));
     }},
    {"live sync",
     [](JsonValue& p) {
       // Live sync needs both the top-level liveSync object and the page switch, as the context
       // test's cases show.
       p.as_object().set("liveSync", parse(R"({"url": "ws://127.0.0.1:5000", "apiKey": "k"})"));
       features_of(p).set("enableLiveSync", true);
     }},
    {"idgen",
     [](JsonValue& p) {
       (*page_of(p)["fields"].get_array())[0].as_object().set(
           "defaultValue", parse(R"({"source": "idgen", "mode": "number", "prefix": "ORD", "reserve": true})"));
     }},
    {"auth", [](JsonValue& p) { p.as_object().set("auth", parse(R"({"appCode": "SHOP"})")); }},
    {"page permissions",
     [](JsonValue& p) {
       p.as_object().set("auth", parse(R"({"appCode": "SHOP"})"));
       p.as_object().set("permissions", parse(R"({"orders": {"read": "orders.read", "create": "orders.create",
           "update": "orders.update", "delete": "orders.delete"}})"));
     }},
};

// Applies the named features in the order given; a name that matches no Feature adds nothing and
// raises no error.
JsonValue with(std::initializer_list<const char*> names) {
  JsonValue payload = base_payload();
  for (const char* name : names)
    for (const Feature& f : kFeatures)
      if (std::string_view(f.name) == name) f.on(payload);
  return payload;
}

// Applies every feature in table order, so later features overwrite keys that earlier ones set.
JsonValue with_all() {
  JsonValue payload = base_payload();
  for (const Feature& f : kFeatures) f.on(payload);
  return payload;
}

struct Generated {
  std::string html;
  std::string script;
  // The script's path is kept so that node can check the written file itself.
  std::filesystem::path script_path;
};

// When generation fails it records a test failure and returns empty texts, so the checks that
// follow fail on missing text and do not stop the run.
Generated generate(const ScratchDir& out, const JsonValue& payload) {
  const JsonValue& page = payload.get("pages")->as_array()[0];
  auto files = VanillaJsCustomPlugin().generate_page_files(payload, page, out.path());
  if (!files) {
    ADD_FAILURE() << basic_test::load_failed_message(files.error(), "vanilla-js-custom");
    return {};
  }
  const std::string id = page.get("pageId")->as_string();
  // Both files are named after pageId, not apiPath: the markup sits at the top of the output
  // folder and the script sits under js/.
  return {out.read(id + ".html"), out.read("js/" + id + ".js"), out.path() / "js" / (id + ".js")};
}

// Every one of `parts` stands in `text` (present) or none does.
void expect_all(const std::string& text, std::initializer_list<std::string_view> parts, bool present = true) {
  // With present false, the same loop checks that none of the parts appears.
  for (std::string_view part : parts) EXPECT_EQ(contains(text, part), present) << part;
}
void expect_none(const std::string& text, std::initializer_list<std::string_view> parts) {
  expect_all(text, parts, false);
}

// The markup between the first `from` and the next `to` after it.
std::string between(const std::string& text, std::string_view from, std::string_view to) {
  // When `from` is absent the result is empty, so a check on it fails rather than searching the
  // whole text.
  const std::size_t at = text.find(from);
  if (at == std::string::npos) return {};
  // The result starts with `from` and stops before `to`; if `to` never follows, the find gives
  // npos and substr keeps the rest of the text.
  return text.substr(at, text.find(to, at + from.size()) - at);
}

TEST(CustomPageScript, ParsesForEveryFeatureOnAndOff) {
  SKIP_WITHOUT_NODE();
  ScratchDir out;
  // Each feature alone, each feature off among all the others, and all of them together.
  std::vector<std::pair<std::string, JsonValue>> payloads;
  // The payloads are base alone, all features, the bare page, then an on and an off payload for
  // each of the fifteen features: 33 in all.
  payloads.emplace_back("none", base_payload());
  payloads.emplace_back("all", with_all());
  // The checks ask for no title, key or fields: such a page still gets a working script.
  JsonValue bare = base_payload();
  (*bare.get("pages")->get_array())[0] = parse(R"({"pageId": "orders"})");
  payloads.emplace_back("bare", std::move(bare));
  for (const Feature& left_out : kFeatures) {
    JsonValue alone = base_payload();
    left_out.on(alone);
    payloads.emplace_back(std::string(left_out.name) + " on", std::move(alone));

    // The off payload starts clean and gets every other feature in table order.
    JsonValue without = base_payload();
    for (const Feature& f : kFeatures)
      // The detail lock and the page permissions bring their features with them.
      if (&f != &left_out && !(std::string_view(f.name) == "detail lock" && left_out.name == std::string("details")) &&
          !(std::string_view(f.name) == "page permissions" && left_out.name == std::string("auth")))
        f.on(without);
    payloads.emplace_back(std::string(left_out.name) + " off", std::move(without));
  }
  for (const auto& [name, payload] : payloads) {
    SCOPED_TRACE(name);
    // Every payload writes js/orders.js in the same folder, so each check has to run right after
    // its own generate, before the next one overwrites the file.
    const Generated g = generate(out, payload);
    ASSERT_FALSE(g.script.empty());
    const auto check = basic_test::node_check_file(g.script_path);
    // The node output is printed only when the exit code is not zero.
    EXPECT_EQ(check.exit_code, 0) << check.output;
  }
}

TEST(CustomPageScript, OptionalSectionsFollowTheirSwitches) {
  ScratchDir out;
  const Generated plain = generate(out, base_payload());
  // The plain ready block runs restoreFilters, initDataTable and initEventListeners back to back;
  // with toolbar filters, initDataTable is passed to initToolbarFilters instead.
  EXPECT_TRUE(contains(plain.script,
                       "        restoreFilters();\n        initDataTable();\n        initEventListeners();\n    });"))
      << plain.script;
  // Each of these names belongs to one feature, and "-composite" belongs to the detail endpoints.
  expect_none(plain.script, {"function initToolbarSelect2", "function initToolbarFilters", "function acquireLock",
                             "showLockIndicator", "function duplicateRecord", "onSearchInputKeyup", "LOCK_RESOURCE",
                             "idgenReservationToken", "connectLiveSync", "X-Request-ID", "initWorkflowModal",
                             "exportData", "PERM_", "sendPayload", "-composite"});

  const Generated rich = generate(out, with_all());
  // onFilterWarehouseChange comes from the api filter named warehouse, and the OrderItems names
  // come from the detail id order_items.
  expect_all(rich.script, {"function initToolbarSelect2", "initToolbarFilters(initDataTable);", "function acquireLock",
                           "function acquireDetailLock", "function showLockIndicator", "function duplicateRecord",
                           "onSearchInputKeyup", "onFilterWarehouseChange", "clearOrderItemsItems();",
                           "applyOrderItemsViewMode();", "idgenReservationToken", "function confirmIdgenReservation",
                           "function connectLiveSync", "function initWorkflowModal", "    initWorkflowModal();\n",
                           "$('#btn-export').on('click', exportData);", "function exportData"});
}

TEST(CustomPageScript, DetailsUseTheCompositeEndpointsAndWrapTheRecord) {
  ScratchDir out;
  const Generated g = generate(out, with({"details"}));
  // With details, first, create and update take the -composite endpoints, while delete keeps the
  // plain one; all of them are built from apiPath.
  expect_all(g.script, {"const API_FIRST_URL = API_BASE_URL + \"/sales-orders/first-composite\";",
                        "const API_CREATE_URL = API_BASE_URL + \"/sales-orders/create-composite\";",
                        "const API_UPDATE_URL = API_BASE_URL + \"/sales-orders/update-composite\";",
                        "const API_DELETE_URL = API_BASE_URL + \"/sales-orders/delete\";"});
  // The wrapping key sales_orders follows the apiPath sales-orders with its hyphen as an
  // underscore, not the pageId orders.
  EXPECT_TRUE(contains(g.script,
                       "    requestData[\"order_items\"] = collectOrderItemsItems(isEditMode);\n"
                       "\n"
                       "    // The record and its detail rows travel together, under the record's own name.\n"
                       "    var sendPayload = {};\n"
                       "    sendPayload[\"sales_orders\"] = requestData;\n"))
      << g.script;
  expect_all(g.script, {"    doSaveRequest(url, sendPayload, isEditMode);\n}", "data: JSON.stringify(sendPayload),"});

  // Without details the endpoints have no suffix and the save sends requestData as it is.
  const Generated plain = generate(out, base_payload());
  expect_all(plain.script, {"const API_FIRST_URL = API_BASE_URL + \"/sales-orders/first\";",
                            "const API_DATATABLES_URL = API_BASE_URL + \"/sales-orders/datatables\";",
                            "    doSaveRequest(url, requestData, isEditMode);\n}"});
}

TEST(CustomPageScript, PermissionsFollowAuthAndThePageEntry) {
  ScratchDir out;
  const Generated open = generate(out, base_payload());
  // Without auth every right holds and none of the gate functions is written.
  EXPECT_TRUE(contains(open.script, "const CAN_CREATE = true;\nconst CAN_UPDATE = true;\nconst CAN_DELETE = true;"));
  expect_none(open.script, {"requireLogin", "requirePermission", "checkPermission", "Access Denied"});

  // With auth every page asks for a session first, before anything reaches the back end;
  // with no entry for the page every right holds and no read gate runs.
  const std::string session_gate =
      "$(document).ready(function () {\n"
      "    // Signed out (or the session has expired): off to the login page before any data is asked for.\n"
      "    if (!requireLogin()) return;\n";
  // Auth with no permission entry for the page: the read permission is empty, every CAN_ flag is
  // true, and only the session gate runs.
  const Generated unlisted = generate(out, with({"auth"}));
  expect_all(unlisted.script, {"const PERM_READ = \"\";", "const CAN_UPDATE = true;",
                               session_gate + "    waitForLibraries(function () {\n"});
  expect_none(unlisted.script, {"requirePermission", "checkPermission("});

  // With an entry, every PERM_ constant holds its name and every CAN_ flag asks checkPermission;
  // the read gate follows the session gate, and the New button is hidden without the create right.
  const Generated listed = generate(out, with({"page permissions"}));
  expect_all(
      listed.script,
      {"const PERM_READ = \"orders.read\";", "const PERM_DELETE = \"orders.delete\";",
       "const CAN_CREATE = checkPermission(PERM_CREATE);", "const CAN_UPDATE = checkPermission(PERM_UPDATE);",
       "const CAN_DELETE = checkPermission(PERM_DELETE);",
       session_gate + "    // Without the right to read this page nothing else starts.\n"
                      "    if (!requirePermission(PERM_READ)) return;\n",
       "        if (!CAN_CREATE) {\n            $('#btn-new').hide();\n        }",
       "You do not have permission to update this record.", "You do not have permission to delete this record."});

  // A permission that is not a name asks for no check.
  JsonValue odd = with({"auth"});
  // read true, create 5 and update null are not names, so they count as missing: PERM_READ is
  // empty and CAN_CREATE stays true.
  odd.as_object().set("permissions", parse(R"({"orders": {"read": true, "create": 5, "update": null}})"));
  const Generated g = generate(out, odd);
  expect_all(g.script, {"const PERM_READ = \"\";", "const CAN_CREATE = true;"});
  EXPECT_FALSE(contains(g.script, "requirePermission"));
}

TEST(CustomPageScript, DataFiltersAreSentByTheirFieldAndStoredByTheirName) {
  ScratchDir out;
  // The region filter is sent under its field region_code and stored under its name region.
  const Generated g = generate(out, with({"static data filter", "date filters"}));
  expect_all(g.script, {"where.push({ key: \"region_code\", value: regionFilter });",
                        "filters[\"region\"] = $('#filter-region').val();"});
  // The date kinds filter like the admin theme's: a picker on each date input (empty at the
  // start), conditions of the same shape, stored under the name and its parts.
  expect_all(g.script,
             {"filterPickers['filter-due'] = createFilterPicker('filter-due', \"d/m/Y\");",
              "var dueFilter = $('#filter-due').val();",
              "where.push({ key: \"due_on\", value: dueFilter });",
              "filters[\"due\"] = $('#filter-due').val();",
              "restoreFilterDate('filter-due', filters[\"due\"]);",
              "filterPickers['filter-created-at-from'] = createFilterPicker('filter-created-at-from', \"d/m/Y\");",
              "addDateRangeCondition(where, \"created_at\", $('#filter-created-at-from').val(), "
              "$('#filter-created-at-to').val());",
              "filters[\"created_at_to\"] = $('#filter-created-at-to').val();",
              "restoreFilterDate('filter-created-at-to', filters[\"created_at_to\"]);",
              "$('#filter-created-at-from, #filter-created-at-to').on('change', onFilterCreatedAtChange);",
              "addMonthYearCondition(where, \"period\", $('#filter-period-month').val(), $('#filter-period-year').val());",
              "filters[\"period_month\"] = $('#filter-period-month').val();",
              "$('#filter-period-month').val(filters[\"period_month\"]);",
              "$('#filter-period-month, #filter-period-year').on('change', onFilterPeriodChange);"});
  // The range and month-year filters are read only through their from, to, month and year parts,
  // and no picker is given a default date.
  expect_none(g.script, {"$('#filter-created-at').val()", "$('#filter-period').val()", "defaultDate"});

  // Without date filters none of their helpers is written.
  const Generated plain = generate(out, with({"static data filter"}));
  // The date helpers are written only when a date kind is in use.
  expect_none(plain.script, {"filterPickers", "createFilterPicker", "addDateRangeCondition", "addMonthYearCondition"});
}

TEST(CustomPageScript, TitleAndSubjectAreDecodedWhereShownAsText) {
  ScratchDir out;
  // Plain titles are written as literal strings, with no call to decode them.
  const Generated plain = generate(out, base_payload());
  expect_all(plain.script,
             {"$('#panel-title').text('Edit Order');", "$('#panel-title').text('Add New Order');",
              "isEdit ? 'Orders successfully updated.' : 'Orders successfully added.'", "title: 'Delete Orders?',"});
  EXPECT_FALSE(contains(plain.script, "decodeHtmlEntities"));

  JsonValue payload = base_payload();
  page_of(payload).set("pageSubject", "R&D <Order>");
  const Generated g = generate(out, payload);
  EXPECT_TRUE(
      contains(g.script, "$('#panel-title').text(decodeHtmlEntities('Edit R\\u0026amp;D \\u0026lt;Order\\u0026gt;'));"))
      << g.script;
  // The title holds no entity, but the decision is made once for both texts.
  EXPECT_TRUE(
      contains(g.script,
               "showNotification('success', 'Data Refreshed', decodeHtmlEntities('Orders data has been reloaded.'));"));
  // The raw R&D never reaches the script.
  EXPECT_FALSE(contains(g.script, "R&D"));
}

TEST(CustomPageScript, PayloadTextsInScriptStringsKeepTheirValue) {
  SKIP_WITHOUT_NODE();
  ScratchDir out;
  // The features bring the lock, the status filter field, the api filter, the channel and the
  // permission entry, whose texts are then filled with quotes and backslashes.
  JsonValue payload = with({"lock", "status filter", "api data filter", "live sync", "page permissions"});
  features_of(payload).set("distributedLock", parse(R"({"resource": "it's", "keyField": "k'1", "ttl": 120,
      "ownerPrefix": "a\"b\\", "infoMessage": "Don't edit '{ttl}'\n</script>"})"));
  features_of(payload).set("statusFilter", parse(R"({"field": "o'k"})"));
  JsonValue& filter = (*features_of(payload)["dataFilters"].get_array())[0];
  filter.as_object().set("field", "wh'id");
  filter.get("dataSource")->as_object().set("resource", "ware'houses");
  filter.get("dataSource")->as_object().set("select", parse(R"(["it's"])"));
  payload.get("appConfig")->as_object().set("appCode", "SH'OP");
  page_of(payload).set("apiPath", "o'rders");
  payload.get("permissions")->get("orders")->as_object().set("read", "can't");
  const Generated g = generate(out, payload);
  const auto check = basic_test::node_check_file(g.script_path);
  // The node check has to pass first; the values below are only read back if the script parses.
  ASSERT_EQ(check.exit_code, 0) << check.output;

  // Each marker is followed by a value that must read back as the expected JSON: the quotes
  // survive, {ttl} at 120 becomes '2 minutes', and </script> is kept as text.
  const std::pair<std::string_view, std::string> cases[] = {
      {"const LOCK_RESOURCE = ", R"("it's")"},
      {"const LOCK_KEY_FIELD = ", R"("k'1")"},
      {"const LOCK_OWNER_PREFIX = ", R"("a\"b\\")"},
      {"title: 'Distributed Lock',\n            text: ", R"("Don't edit '2 minutes'\n</script>")"},
      {"const PERM_READ = ", R"("can't")"},
      {"const API_FIRST_URL = API_BASE_URL + ", R"("/o'rders/first")"},
  };
  for (const auto& [marker, value] : cases) EXPECT_EQ(evaluated_after(g.script, marker), value) << marker;
  // Values inside longer lines: the marker, then the end of the value.
  const std::tuple<std::string_view, std::string_view, std::string> inside[] = {
      {"        connectLiveSync(", ");", R"("SH'OP:o'rders")"},
      {"where.push({ key: ", ", value: statusValue", R"("o'k")"},
      {"if (warehouseFilter) {\n                where.push({ key: ", ", value: warehouseFilter", R"("wh'id")"},
      {"url: API_BASE_URL + '/' + ", " + '/lookup'", R"("ware'houses")"},
      {"headers: headers,\n            data: JSON.stringify({ select: ", " })", R"(["it's"])"},
  };
  for (const auto& [marker, end, value] : inside) EXPECT_EQ(evaluated_after(g.script, marker, end), value) << marker;
}

TEST(CustomPageScript, LockShowsItsOwnerAndATimerTheBrowserAccepts) {
  ScratchDir out;
  JsonValue payload = with({"lock"});
  // A ttl of 5000000 seconds would overflow a browser timer in milliseconds. The cap of 2147483
  // seconds gives 2,147,483,000 ms, just under the 2,147,483,647 limit.
  features_of(payload).set("distributedLock", parse(R"({"ttl": 5000000})"));
  const Generated g = generate(out, payload);
  expect_all(g.script, {"const LOCK_TTL = 5000000;", "const LOCK_TIMER_MS = Math.min(LOCK_TTL, 2147483) * 1000;"});
  // The edit timer and the delete timer both use the capped value; no code multiplies the raw ttl.
  EXPECT_EQ(count_of(g.script, "}, LOCK_TIMER_MS);"), 2u);  // the edit and the delete timers
  EXPECT_FALSE(contains(g.script, "LOCK_TTL * 1000"));
  // After an edit lock is taken, the record loads and the indicator shows the owner from the lock
  // result.
  EXPECT_TRUE(contains(g.script, "        loadRecord(id, 'edit');\n        showLockIndicator(result.owner);\n"));
  // Closing the panel gives the lock back and hides who held it.
  EXPECT_TRUE(contains(between(g.script, "function closePanel()", "\n}"), "    hideLockIndicator();\n"));
}

TEST(CustomPageScript, LiveSyncMarksThePagesOwnWrites) {
  ScratchDir out;
  const Generated g = generate(out, with({"live sync", "details"}));
  // The channel is the appCode SHOP and the apiPath sales-orders.
  EXPECT_TRUE(contains(g.script, "        connectLiveSync(\"SHOP:sales-orders\");\n"));
  // Both write requests take their headers from writeRequestHeaders and pass them through
  // Auth.authHeaders when that exists.
  for (const char* function : {"function doSaveRequest(", "function doDeleteRequest("}) {
    const std::string body = between(g.script, function, "\n}");
    EXPECT_TRUE(contains(body, "    var ownHeaders = writeRequestHeaders();\n")) << function;
    EXPECT_TRUE(
        contains(body, "headers: (window.Auth && Auth.authHeaders) ? Auth.authHeaders(ownHeaders) : ownHeaders,"))
        << function;
  }
  // Without live sync a write carries no request id.
  const Generated off = generate(out, with({"details"}));
  EXPECT_FALSE(contains(off.script, "ownHeaders"));
}

TEST(CustomPageHtml, IconsAreBootstrapIcons) {
  ScratchDir out;
  const Generated plain = generate(out, base_payload());
  // With no pageIcon, bi-table is used at both the xl and the lg size.
  expect_all(plain.html, {"<i class=\"bi bi-table icon-xl\"></i>", "<i class=\"bi bi-table icon-lg\"></i>"});

  JsonValue payload = with({"workflow", "export", "search"});
  // A pageIcon replaces bi-table everywhere in the markup, even with the workflow, export and
  // search parts present.
  page_of(payload).set("pageIcon", "cart");
  const Generated g = generate(out, payload);
  EXPECT_TRUE(contains(g.html, "<i class=\"bi bi-cart icon-xl\"></i>"));
  expect_none(g.html, {"bi-table", "icon icon-"});
  EXPECT_FALSE(contains(g.script, "icon icon-"));
}

TEST(CustomPageHtml, HeaderCellsAndTheToolbarFollowThePage) {
  ScratchDir out;
  // The plain page has no search box, status filter or export button.
  const Generated plain = generate(out, base_payload());
  expect_none(plain.html, {"id=\"search-input\"", "id=\"filter-status\"", "id=\"btn-export\""});
  EXPECT_TRUE(contains(plain.html,
                       "<th class=\"dt-center\" style=\"width:50px\">#</th>\n"
                       "                                <th>Order No</th>\n"
                       "                                <th>Customer</th>\n"
                       "                                <th>Status</th>\n"
                       "                                <th style=\"text-align:right\">Actions</th>"))
      << plain.html;
  // Five cells: the row number, the three inTable fields and Actions; order_date and is_paid get
  // none.
  EXPECT_EQ(count_of(plain.html, "</th>"), 5u);

  // The status filter shows its label State and the built-in Active option.
  const Generated g = generate(out, with({"search", "status filter", "export"}));
  expect_all(g.html, {"<input type=\"text\" id=\"search-input\" placeholder=\"Search...\"",
                      "<label class=\"filter-label\" for=\"filter-status\">State:</label>",
                      "<option value=\"true\">Active</option>",
                      "id=\"btn-export\" class=\"btn btn-secondary\" title=\"Export Data\""});
}

TEST(CustomPageHtml, DataFiltersBeyondTheBudgetGoBehindMoreFilters) {
  ScratchDir out;
  JsonValue payload = base_payload();
  // With no status filter two toolbar places are free: a1 and a2 stay inline, while a3 and a4 go
  // behind More Filters.
  add_filters(payload, parse(R"([
      {"name": "a1", "field": "a1", "label": "A1", "dataSource": {"type": "static", "options": [{"value": "x", "text": "X"}]}},
      {"name": "a2", "field": "a2", "label": "A2", "dataSource": {"type": "api", "resource": "a2s"}},
      {"name": "a3", "field": "a3", "label": "A3"},
      {"name": "a4", "field": "a4", "label": "A4"}])"));
  const Generated g = generate(out, payload);
  // The panel runs from its own div to the right toolbar, and the left toolbar runs up to the
  // overflow group.
  const std::string panel = between(g.html, "<div id=\"filter-dropdown-panel\"", "<div class=\"toolbar-right\">");
  const std::string toolbar =
      between(g.html, "<div class=\"toolbar-left\">", "<div class=\"filter-group filter-overflow\">");
  for (const char* id : {"filter-a1", "filter-a2"}) {
    EXPECT_TRUE(contains(toolbar, std::string("<select id=\"") + id + "\" class=\"filter-select\">")) << id;
    EXPECT_FALSE(contains(panel, id)) << id;
  }
  for (const char* id : {"filter-a3", "filter-a4"}) {
    // Selects in the panel are full width; toolbar selects carry no width.
    EXPECT_TRUE(contains(panel, std::string("<select id=\"") + id + "\" class=\"filter-select\" style=\"width:100%\">"))
        << id;
    EXPECT_FALSE(contains(toolbar, id)) << id;
  }
  EXPECT_TRUE(contains(toolbar, "<option value=\"x\">X</option>"));
  EXPECT_TRUE(contains(g.html,
                       "<button type=\"button\" id=\"btn-filter-toggle\" class=\"btn btn-secondary\">\n"
                       "                                <i class=\"bi bi-funnel\"></i> More Filters\n"));
  EXPECT_TRUE(
      contains(g.html, "<div id=\"filter-dropdown-panel\" class=\"filter-dropdown-panel\" style=\"display:none\">"));

  // Two filters fit the two places, so neither the toggle nor the panel is written.
  const Generated two = generate(out, with({"static data filter", "api data filter"}));
  expect_none(two.html, {"btn-filter-toggle", "filter-dropdown-panel"});
}

TEST(CustomPageHtml, DateFilterKindsGetTheirControls) {
  ScratchDir out;
  JsonValue payload = base_payload();
  // The inline date kinds get the given width or fixed widths of 120px and 100px; the dropdown
  // kinds in the panel use 48% with a 4% gap.
  add_filters(payload, parse(R"([
      {"name": "due", "field": "due", "label": "Due", "width": "150px", "display": "inline", "dataSource": {"type": "date"}},
      {"name": "created_at", "field": "created_at", "label": "Created", "display": "inline", "dataSource": {"type": "dateRange"}},
      {"name": "period", "field": "period", "label": "Period", "display": "inline", "dataSource": {"type": "monthYear"}},
      {"name": "span", "field": "span", "label": "Span", "display": "dropdown", "dataSource": {"type": "dateRange"}},
      {"name": "month", "field": "month", "label": "Month", "display": "dropdown", "dataSource": {"type": "monthYear"}}])"));
  const Generated g = generate(out, payload);
  const std::string panel = between(g.html, "<div id=\"filter-dropdown-panel\"", "<div class=\"toolbar-right\">");
  expect_all(
      g.html,
      {"<label class=\"filter-label\" for=\"filter-due\">Due:</label>\n"
       "                            <input type=\"text\" id=\"filter-due\" class=\"filter-input\" placeholder=\"Pick "
       "date\" autocomplete=\"off\" style=\"width:150px\">",
       "<label class=\"filter-label\" for=\"filter-created-at-from\">Created:</label>\n"
       "                            <input type=\"text\" id=\"filter-created-at-from\" class=\"filter-input\" "
       "placeholder=\"From\" autocomplete=\"off\" style=\"width:120px;margin-right:4px\">\n"
       "                            <input type=\"text\" id=\"filter-created-at-to\" class=\"filter-input\" "
       "placeholder=\"To\" autocomplete=\"off\" style=\"width:120px\">",
       "<select id=\"filter-period-month\" class=\"filter-select\" style=\"width:100px;margin-right:4px\">\n"
       "                                <option value=\"\">All</option>\n"
       "                                <option value=\"1\">Januari</option>\n",
       "                                <option value=\"12\">Desember</option>\n"
       "                            </select>\n"
       "                            <select id=\"filter-period-year\" class=\"filter-select\" aria-label=\"Year\" "
       "style=\"width:100px\">\n"
       "                                <option value=\"\">All</option>\n"
       "                                <option value=\"2000\">2000</option>\n"});
  // With no bounds the years run from 2000 to 2090.
  EXPECT_TRUE(contains(g.html, "<option value=\"2090\">2090</option>\n                            </select>"));
  expect_all(panel, {"id=\"filter-span-from\" class=\"filter-input\" placeholder=\"From\" autocomplete=\"off\" "
                     "style=\"width:48%;margin-right:4%\">",
                     "<select id=\"filter-month-year\" class=\"filter-select\" aria-label=\"Year\" style=\"width:48%\">"});

  // The years offered follow the filter's own bounds.
  JsonValue bounded = base_payload();
  // Bounds of 2020 to 2022 give four options: three years plus the empty All.
  add_filters(bounded, parse(R"([{"name": "period", "field": "period", "display": "inline",
      "dataSource": {"type": "monthYear", "minYear": 2020, "maxYear": 2022}}])"));
  const std::string years = between(generate(out, bounded).html, "id=\"filter-period-year\"", "</select>");
  EXPECT_EQ(count_of(years, "<option"), 4u) << years;
  expect_all(years, {"<option value=\"2020\">2020</option>", "<option value=\"2022\">2022</option>"});
}

TEST(CustomPageHtml, HeaderMenuItemsRunTheirScriptOrFollowTheirLink) {
  ScratchDir out;
  JsonValue payload = base_payload();
  // One heading, one item with both onclick and href, a separator, a link item with a quote and an
  // ampersand, and an item with neither.
  page_of(payload).set("headerMenu", parse(R"json([
      {"type": "heading", "label": "Tools"},
      {"label": "Both", "icon": "printer", "onclick": "printList()", "href": "print.html"},
      {"type": "separator"},
      {"label": "Link \"x\"", "href": "report.html?a=1&b=2"},
      {"label": "Nothing"}])json"));
  const Generated g = generate(out, payload);
  const std::string menu =
      between(g.html, "<div class=\"actions-dropdown header-menu-dropdown\">", "</div>\n                    </div>");
  EXPECT_TRUE(contains(menu,
                       "<button type=\"button\" class=\"header-menu-toggle\" title=\"More options\" "
                       "onclick=\"toggleDropdown(event, this)\">\n"
                       "                            <i class=\"bi bi-three-dots-vertical\"></i>"));
  expect_all(menu,
             {"<div class=\"actions-menu actions-menu--header\">", "<div class=\"actions-menu-heading\">Tools</div>"});
  // With both given, onclick wins and the href is dropped.
  EXPECT_TRUE(contains(menu,
                       "<button type=\"button\" class=\"actions-menu-item\" onclick=\"printList(); return false;\">"
                       "<i class=\"bi bi-printer\"></i> Both</button>"))
      << menu;
  EXPECT_FALSE(contains(menu, "print.html"));
  EXPECT_TRUE(contains(menu, "<div class=\"actions-menu-separator\"></div>"));
  // The link goes through an escaped data-href read at click time, and the label's quotes are
  // escaped.
  EXPECT_TRUE(contains(menu,
                       "<button type=\"button\" class=\"actions-menu-item\" data-href=\"report.html?a=1&amp;b=2\" "
                       "onclick=\"window.location.href = this.getAttribute('data-href'); return false;\">"
                       "Link &quot;x&quot;</button>"))
      << menu;
  EXPECT_TRUE(contains(menu, "<button type=\"button\" class=\"actions-menu-item\">Nothing</button>"));

  // Without headerMenu no menu markup is written.
  EXPECT_FALSE(contains(generate(out, base_payload()).html, "header-menu"));
}

TEST(CustomPageHtml, PanelHoldsTheKeyTheLockAndTheGrandTotal) {
  ScratchDir out;
  const Generated plain = generate(out, base_payload());
  // The hidden key input takes its id from primaryKey order_id, with the underscore turned to a
  // hyphen.
  EXPECT_TRUE(contains(plain.html,
                       "<form id=\"orders-form\" class=\"panel-body\" novalidate autocomplete=\"off\">\n"
                       "                <input type=\"hidden\" id=\"order-id\">\n"));
  expect_none(plain.html, {"lock-indicator", "Grand Total:"});
  expect_all(plain.html, {"<h2 id=\"panel-title\">Add New Order</h2>", "<i class=\"bi bi-plus-lg\"></i> Add Order\n"});

  // With details and the lock, each of these ids appears exactly once.
  const Generated g = generate(out, with({"details", "lock"}));
  for (const char* id : {"lock-indicator", "lock-indicator-owner", "lock-indicator-countdown", "lock-indicator-message",
                         "btn-add-order-items", "order-items-table"})
    EXPECT_EQ(count_of(g.html, std::string("id=\"") + id + "\""), 1u) << id;
  expect_all(g.html, {"<div id=\"lock-indicator\" class=\"lock-indicator\" style=\"display:none\">"});
  // The footer shows a grand total only when a section sums one: otherwise it would stay 0.
  expect_none(g.html, {"footer-grand-total", "Grand Total:"});
  JsonValue summed = base_payload();
  // The summary's grandTotalField is what brings in the footer total.
  page_of(summed).set("details", parse(R"([{"detailId": "order_items", "primaryKey": "item_id",
      "fields": [{"name": "qty", "label": "Qty", "type": "number"}], "summary": {"grandTotalField": "qty"}}])"));
  const Generated s = generate(out, summed);
  EXPECT_EQ(count_of(s.html, "id=\"footer-grand-total\""), 1u);
  EXPECT_TRUE(contains(s.html, "Grand Total:"));

  // A form control named like the primary key carries the key itself.
  JsonValue keyed = base_payload();
  // With the key set to a form field, no hidden input is added, and the save reads the key from
  // the visible control.
  page_of(keyed).set("primaryKey", "order_no");
  const Generated k = generate(out, keyed);
  EXPECT_EQ(count_of(k.html, "id=\"order-no\""), 1u);
  EXPECT_FALSE(contains(k.html, "type=\"hidden\" id=\"order-no\""));
  EXPECT_TRUE(contains(k.script, "requestData[\"order_no\"] = $('#order-no').val();"));
}

TEST(CustomPageHtml, ScriptsLoadInOrderWithTheSessionScriptUnderAuth) {
  ScratchDir out;
  // The libraries load in this order and are followed by config.js.
  const std::string libraries =
      "    <script src=\"https://cdn.jsdelivr.net/npm/jquery@3.7.1/dist/jquery.min.js\"></script>\n"
      "    <script src=\"https://cdn.jsdelivr.net/npm/datatables.net@1.13.7/js/jquery.dataTables.min.js\"></script>\n"
      "    <script src=\"https://cdn.jsdelivr.net/npm/sweetalert2@11.26.25/dist/sweetalert2.min.js\"></script>\n"
      "    <script src=\"https://cdn.jsdelivr.net/npm/select2@4.1.0-rc.0/dist/js/select2.min.js\"></script>\n"
      "    <script src=\"https://cdn.jsdelivr.net/npm/flatpickr@4.6.13/dist/flatpickr.min.js\"></script>\n"
      "\n"
      "    <!-- Application -->\n"
      "    <script src=\"js/config.js\"></script>\n";
  // Without auth, common.js comes next and then the page script.
  EXPECT_TRUE(
      contains(generate(out, base_payload()).html,
               libraries + "    <script src=\"js/common.js\"></script>\n    <script src=\"js/orders.js\"></script>\n"));
  // With auth, auth.js is placed before common.js.
  EXPECT_TRUE(
      contains(generate(out, with({"auth"})).html,
               libraries + "    <script src=\"js/auth.js\"></script>\n    <script src=\"js/common.js\"></script>\n"));
}

// The checks let these through; a list of another type counts as an empty one.
TEST(CustomPageHtml, IllTypedListsCountAsEmpty) {
  ScratchDir out;
  JsonValue payload = with({"status filter", "static data filter"});
  // statusFilter options become a number, and the region filter's options become a string.
  features_of(payload)["statusFilter"].as_object().set("options", 7);
  (*features_of(payload)["dataFilters"].get_array())[0].get("dataSource")->as_object().set("options", "abc");
  // headerMenu and details become objects instead of lists.
  page_of(payload).set("headerMenu", parse(R"({"label": "x"})"));
  page_of(payload).set("details", parse(R"({"detailId": "x"})"));
  const Generated g = generate(out, payload);
  // Each select keeps one option, the one not taken from the list.
  EXPECT_EQ(count_of(between(g.html, "<select id=\"filter-status\"", "</select>"), "<option"), 1u) << g.html;
  EXPECT_EQ(count_of(between(g.html, "<select id=\"filter-region\"", "</select>"), "<option"), 1u);
  // Neither the object menu nor the object details writes any markup.
  expect_none(g.html, {"header-menu", "Grand Total:"});
}

TEST(CustomPageHtml, PayloadTextsAreEscaped) {
  ScratchDir out;
  JsonValue payload = base_payload();
  // The title has a slash, an ampersand and angle brackets, and the subtitle has double quotes.
  page_of(payload).set("pageTitle", "A/B & <C>");
  page_of(payload).set("pageSubtitle", "\"quoted\"");
  const Generated g = generate(out, payload);
  // Every one of those signs is escaped, and the document title adds the appName Shop after the
  // page title.
  expect_all(g.html,
             {"<title>A&#x2f;B &amp; &lt;C&gt; Shop</title>", "<h1 class=\"page-title\">A&#x2f;B &amp; &lt;C&gt;</h1>",
              "<p class=\"page-subtitle\">&quot;quoted&quot;</p>"});
  EXPECT_FALSE(contains(g.html, "<C>"));
}

}  // namespace
}  // namespace mivora
