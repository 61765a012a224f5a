// The generated page files of vanilla-js-basic: the page script parses for every feature
// combination, the page markup carries the ids the scripts rely on, and payload texts are
// escaped for the place they land in.

#include <gtest/gtest.h>

#include <functional>

#include "basic_test_support.h"

namespace mivora {
namespace {

using basic_test::count_of;
using basic_test::parse;
using basic_test::ScratchDir;
using test_support::evaluated_after;

// A page with one field of each common kind, and no optional feature switched on.
JsonValue base_page() {
  // pageId "orders" decides the output names, orders.html and js/orders.js. The fields cover text,
  // api select, static select, date, number, checkbox and textarea, and three of them are in the
  // table.
  return parse(R"({
    "pageId": "orders",
    "pageTitle": "Orders",
    "apiPath": "orders",
    "primaryKey": "order_id",
    "displayField": "order_no",
    "features": {},
    "fields": [
      {"name": "order_no", "label": "Order No", "type": "text", "required": true, "inTable": true},
      {"name": "customer_id", "label": "Customer", "type": "select", "inTable": true,
       "dataSource": {"type": "api", "resource": "customers", "select": ["customer_id", "name"]}},
      {"name": "status", "label": "Status", "type": "select",
       "dataSource": {"type": "static", "options": [{"value": "new", "text": "New", "badge": "badge-info"}]}},
      {"name": "order_date", "label": "Date", "type": "date", "inTable": true},
      {"name": "amount", "label": "Amount", "type": "number", "decimalPlaces": 2},
      {"name": "is_paid", "label": "Paid", "type": "checkbox"},
      {"name": "note", "label": "Note", "type": "textarea", "textCase": "uppercase"}
    ]
  })");
}

JsonValue payload_with(const JsonValue& page) {
  // The page becomes the only entry of pages. generate passes both this payload and the page
  // itself to the plugin.
  JsonValue payload = parse(R"({"appConfig": {"appName": "Shop", "apiBaseUrl": "http://127.0.0.1:3000/api"}})");
  payload.as_object().set("pages", JsonArray{page});
  return payload;
}

// The features object is returned by reference, so setters change the page. The page must already
// hold a features object, as base_page does.
JsonObject& features_of(JsonValue& page) { return page.get("features")->as_object(); }

// Appends to the page's dataFilters, so that features can be combined.
void add_filters(JsonValue& page, const JsonValue& filters) {
  // Anything other than an array under dataFilters is replaced by an empty one first. The static
  // and api data filter features therefore append to one list when combined.
  JsonValue& list = features_of(page)["dataFilters"];
  if (!list.is_array()) list = JsonArray{};
  for (const JsonValue& f : filters.as_array()) list.as_array().push_back(f);
}

using Change = std::function<void(JsonValue&)>;

// name labels the generated page in traces, and on changes a page in place.
struct Feature {
  const char* name;
  Change on;
};

// Some tests pick entries by position: 2 is the static filter, 3 the api filters, and 6 the
// details. Reordering this array changes what those tests turn on.
const Feature kFeatures[] = {
    {"search", [](JsonValue& p) { features_of(p).set("enableSearch", true); }},
    {"status filter", [](JsonValue& p) { features_of(p).set("enableStatusFilter", true); }},
    {"static data filter",
     [](JsonValue& p) {
       features_of(p).set("enableDataFilter", true);
       // One static filter named region_code, which gives the element id filter-region-code.
       add_filters(p, parse(R"([{"name": "region_code", "label": "Region",
           "dataSource": {"type": "static", "options": [{"value": "n", "text": "North"}]}}])"));
     }},
    {"api data filter",
     [](JsonValue& p) {
       features_of(p).set("enableDataFilter", true);
       // Two api filters: warehouse_id, with a select list, and channel, which goes to the
       // dropdown. Their count gives apiFilterCount 2.
       add_filters(p, parse(R"([{"name": "warehouse_id", "label": "Warehouse",
           "dataSource": {"type": "api", "resource": "warehouses", "select": ["id", "name"]}},
           {"name": "channel", "label": "Channel", "display": "dropdown",
           "dataSource": {"type": "api", "resource": "channels"}}])"));
     }},
    {"lock",
     [](JsonValue& p) {
       features_of(p).set("enableDistributedLock", true);
       // infoMessage holds the {ttl} placeholder, which the script fills in.
       features_of(p).set("distributedLock", parse(R"({"ttl": 120, "infoMessage": "Locked for {ttl}"})"));
     }},
    {"detail lock",
     [](JsonValue& p) {
       features_of(p).set("enableDistributedLock", true);
       // set replaces the whole distributedLock object, so when applied after "lock" these
       // settings win and the ttl of 120 is gone.
       features_of(p).set("distributedLock",
                          parse(R"({"detailLock": {"resource": "order_items", "keyField": "product_id"}})"));
       // details is replaced as a whole, so the later "details" feature overrides this list when
       // both are applied.
       p.as_object().set("details", parse(R"([{"detailId": "order_items", "detailTitle": "Items",
           "primaryKey": "item_id", "fields": [{"name": "product_id", "label": "Product", "type": "text"},
           {"name": "qty", "label": "Qty", "type": "number"}]}])"));
     }},
    {"details",
     [](JsonValue& p) {
       // The first section sums qty into a grand total, and the second has a preloaded api lookup,
       // method_id, which gives loadMethodIdLookup.
       p.as_object().set("details", parse(R"([
           {"detailId": "order_items", "detailTitle": "Items", "primaryKey": "item_id",
            "fields": [{"name": "qty", "label": "Qty", "type": "number", "required": true}],
            "summary": {"totalItems": true, "totalQtyField": "qty", "grandTotalField": "qty"}},
           {"detailId": "payments", "detailTitle": "Payments", "primaryKey": "payment_id",
            "fields": [{"name": "paid_on", "label": "Paid on", "type": "date"},
                       {"name": "method_id", "label": "Method", "type": "select",
                        "dataSource": {"type": "api", "url": "payment-methods/lookup"}}]}])"));
     }},
    {"duplicate", [](JsonValue& p) { features_of(p).set("duplicateAllowed", true); }},
    {"idgen",
     [](JsonValue& p) {
       (*p.get("fields")->get_array())[0].as_object().set(
           "defaultValue", parse(R"({"source": "idgen", "code": "ORD", "reserve": true})"));
     }},
};

// html and script hold the generated files' text, and script_path is the file given to node for a
// syntax check.
struct Generated {
  std::string html;
  std::string script;
  std::string script_path;
};

Generated generate(const ScratchDir& out, const JsonValue& page) {
  VanillaJsBasicPlugin plugin;
  auto files = plugin.generate_page_files(payload_with(page), page, out.path());
  // On failure the error is recorded as a non-fatal failure and empty texts are returned, so
  // callers' checks fail instead of crashing.
  if (!files) {
    ADD_FAILURE() << basic_test::load_failed_message(files.error());
    return {};
  }
  const std::string id = page.get("pageId")->as_string();
  // Files are read back by pageId: the markup at the root and the script under js/.
  return {out.read(id + ".html"), out.read("js/" + id + ".js"), (out.path() / "js" / (id + ".js")).string()};
}

TEST(BasicPageScript, ParsesForEveryFeatureOnAndOff) {
  if (!basic_test::node_available()) GTEST_SKIP() << "node is not installed";
  ScratchDir out;

  // Each feature alone, each feature off among all the others, and all of them together.
  std::vector<std::pair<std::string, JsonValue>> pages;
  // Pages: none, all, and an "on" and an "off" page for each of the nine features, 20 in total.
  pages.emplace_back("none", base_page());
  JsonValue all = base_page();
  for (const Feature& f : kFeatures) f.on(all);
  pages.emplace_back("all", all);
  for (std::size_t i = 0; i < std::size(kFeatures); ++i) {
    JsonValue alone = base_page();
    kFeatures[i].on(alone);
    pages.emplace_back(std::string(kFeatures[i].name) + " on", alone);

    JsonValue without = base_page();
    for (std::size_t j = 0; j < std::size(kFeatures); ++j)
      if (j != i && std::string_view(kFeatures[j].name) != "detail lock") kFeatures[j].on(without);
    pages.emplace_back(std::string(kFeatures[i].name) + " off", without);
  }

  for (const auto& [name, page] : pages) {
    SCOPED_TRACE(name);
    // Every page has pageId orders and shares one scratch directory. Each generation overwrites
    // the previous files, so the check must follow its own generation directly.
    const Generated g = generate(out, page);
    ASSERT_FALSE(g.script.empty());
    // Exit code 0 from node means the script parsed. Node's output is attached to the failure.
    const auto check = basic_test::node_check_file(g.script_path);
    EXPECT_EQ(check.exit_code, 0) << check.output;
  }

  // The shared script that every page loads first.
  ASSERT_TRUE(VanillaJsBasicPlugin().generate_shared_files(payload_with(base_page()), out.path()));
  const auto common = basic_test::node_check_file(out.path() / "js/common.js");
  EXPECT_EQ(common.exit_code, 0) << common.output;
}

TEST(BasicPageScript, OptionalSectionsFollowTheirSwitches) {
  ScratchDir out;
  const Generated plain = generate(out, base_page());
  // With nothing switched on, start-up restores filters, starts the table and binds events in that
  // order, with no toolbar filter step in between.
  EXPECT_NE(plain.script.find("        restoreFilters();\n        initDataTable();\n        initEventListeners();"),
            std::string::npos);
  // Each string marks one feature's code. "Lookup();" is absent even though the form's customer_id
  // is an api select.
  for (const char* absent :
       {"function initToolbarSelect2", "function initToolbarFilters", "function acquireLock",
        "function duplicateRecord", "onSearchInputKeyup", "LOCK_RESOURCE", "idgenReservationToken", "Lookup();"})
    EXPECT_EQ(plain.script.find(absent), std::string::npos) << absent;

  JsonValue all = base_page();
  for (const Feature& f : kFeatures) f.on(all);
  const Generated rich = generate(out, all);
  // With data filters on, the table starts through initToolbarFilters(initDataTable) instead of
  // directly.
  for (const char* present :
       {"function initToolbarSelect2", "initToolbarFilters(initDataTable);", "function acquireLock",
        "function acquireDetailLock", "function duplicateRecord", "onSearchInputKeyup", "onFilterWarehouseIdChange",
        "var warehouseIdFilter", "clearOrderItemsItems();", "applyPaymentsViewMode();", "idgenReservationToken",
        "function confirmIdgenReservation", "function loadMethodIdLookup"})
    EXPECT_NE(rich.script.find(present), std::string::npos) << present;
}

TEST(BasicPageScript, DetailLookupsAreLoadedAtStartUp) {
  ScratchDir out;
  JsonValue page = base_page();
  kFeatures[6].on(page);  // details, the second with a preloaded lookup column
  kFeatures[2].on(page);  // a data filter, which starts the table
  const Generated g = generate(out, page);
  // Once the libraries are there, after the form's own initialisers and before the list.
  EXPECT_NE(g.script.find("        initNumericInput();\n"
                          "        loadMethodIdLookup();\n"
                          "        initToolbarFilters(initDataTable);\n"),
            std::string::npos)
      << g.script;
  // The whole script calls this loader exactly once.
  EXPECT_EQ(count_of(g.script, "loadMethodIdLookup();"), 1u);
}

TEST(BasicPageScript, ApiFiltersDelayTheTableUntilTheirOptionsArrive) {
  ScratchDir out;
  JsonValue page = base_page();
  kFeatures[3].on(page);  // two api filters
  const Generated g = generate(out, page);
  // Only the two api filters are counted. The static filter page below gives 0.
  EXPECT_NE(g.script.find("var apiFilterCount = 2;"), std::string::npos);
  // The lookup URL is the base URL, the JSON-encoded resource name, and "/lookup". The select list
  // is written as JSON.
  EXPECT_NE(g.script.find("url: API_BASE_URL + '/' + \"warehouses\" + '/lookup'"), std::string::npos);
  EXPECT_NE(g.script.find("{ select: [\"id\",\"name\"] }"), std::string::npos) << g.script;
  EXPECT_NE(g.script.find("headers['x-request-mode'] = 'static';"), std::string::npos);

  JsonValue statics = base_page();
  kFeatures[2].on(statics);
  const Generated s = generate(out, statics);
  EXPECT_NE(s.script.find("var apiFilterCount = 0;"), std::string::npos);
  // With no api filter to wait for, the function ends by restoring filters and calling the
  // callback directly.
  EXPECT_NE(s.script.find("    restoreFilters();\n    if (callback) callback();\n}"), std::string::npos);
}

TEST(BasicPageHtml, HeaderCellsFollowTheTableFields) {
  ScratchDir out;
  JsonValue page = base_page();
  JsonArray& fields = *page.get("fields")->get_array();
  // tableOrder 1, 2, 3 puts Customer, Date and Order No in that order. order_date's width becomes
  // an inline style.
  fields[0].as_object().set("tableOrder", 3);  // order_no
  fields[1].as_object().set("tableOrder", 1);  // customer_id
  fields[3].as_object().set("tableOrder", 2);  // order_date
  fields[3].as_object().set("width", "120px");
  const Generated g = generate(out, page);
  const std::string expected =
      "<th class=\"dt-center\" style=\"width:50px\">#</th>\n"
      "                                <th>Customer</th>\n"
      "                                <th style=\"width:120px\">Date</th>\n"
      "                                <th>Order No</th>\n"
      "                                <th style=\"text-align:right\">Actions</th>";
  EXPECT_NE(g.html.find(expected), std::string::npos) << g.html;
  // The row-number column first and Actions last, plus the three field columns, make five header
  // cells.
  EXPECT_EQ(count_of(g.html, "</th>"), 5u);
}

TEST(BasicPageHtml, CarriesTheFixedElementIds) {
  ScratchDir out;
  JsonValue all = base_page();
  for (const Feature& f : kFeatures) f.on(all);
  const Generated g = generate(out, all);
  for (const char* id : {"loading-overlay",    "notification-container",
                         "search-input",       "btn-search-clear",
                         "filter-status",      "filter-warehouse-id",
                         "filter-channel",     "filter-region-code",
                         "btn-filter-toggle",  "filter-dropdown-panel",
                         "btn-refresh",        "btn-new",
                         "orders-table",       "orders-modal",
                         "panel-title",        "btn-close-panel",
                         "btn-cancel",         "btn-save",
                         "orders-form",        "order-id",
                         "footer-grand-total", "btn-add-order-items",
                         "order-items-table"}) {
    // Each id must appear exactly once. Ids come from names with hyphens: order_id gives order-id,
    // and the detail order_items gives btn-add-order-items and order-items-table.
    EXPECT_EQ(count_of(g.html, std::string("id=\"") + id + "\""), 1u) << id;
  }
  EXPECT_NE(g.html.find("<script src=\"js/common.js\"></script>\n    <script src=\"js/orders.js\"></script>"),
            std::string::npos);
}

TEST(BasicPageHtml, KeyFieldInTheFormReplacesTheHiddenKeyInput) {
  ScratchDir out;
  JsonValue page = base_page();
  // The primary key is now order_no, which is also a form field.
  page.as_object().set("primaryKey", "order_no");
  const Generated g = generate(out, page);
  // Only one element has id order-no, the field itself, and no hidden input with that id is
  // written.
  EXPECT_EQ(count_of(g.html, "id=\"order-no\""), 1u);
  EXPECT_EQ(g.html.find("type=\"hidden\" id=\"order-no\""), std::string::npos);
  // The save request still reads the key from the element with that id.
  EXPECT_NE(g.script.find("requestData[\"order_no\"] = $('#order-no').val();"), std::string::npos);
}

TEST(BasicPageHtml, TitleIsEscapedForHtmlAndForScriptStrings) {
  ScratchDir out;
  JsonValue page = base_page();
  page.as_object().set("pageTitle", "A/B & C");
  const Generated g = generate(out, page);
  // The template engine writes "/" as "&#x2f;" too, so no text can close a tag early.
  EXPECT_NE(g.html.find("<title>A&#x2f;B &amp; C — Shop</title>"), std::string::npos);
  EXPECT_NE(g.html.find("<h1 class=\"page-title\">A&#x2f;B &amp; C</h1>"), std::string::npos);
  EXPECT_NE(g.html.find("Add New A&#x2f;B &amp; C</h2>"), std::string::npos);
  EXPECT_EQ(g.html.find("A/B & C"), std::string::npos);
  // Where the script shows the title as plain text it decodes the entities first; where the
  // text is read as HTML (DataTables' texts, SweetAlert2's title) it stays escaped.
  EXPECT_NE(g.script.find("$('#panel-title').text(decodeHtmlEntities('Edit A/B \\u0026amp; C'));"), std::string::npos);
  EXPECT_NE(g.script.find("showNotification('success', 'Success', isEdit ? "
                          "decodeHtmlEntities('A/B \\u0026amp; C successfully updated.') : "
                          "decodeHtmlEntities('A/B \\u0026amp; C successfully added.'));"),
            std::string::npos);
  // The empty-table text uses the title in lower case.
  EXPECT_NE(g.script.find("emptyTable: 'No a/b \\u0026amp; c data available'"), std::string::npos);
  EXPECT_NE(g.script.find("title: 'Delete A/B \\u0026amp; C?',"), std::string::npos);
  // The raw title never appears in the script either.
  EXPECT_EQ(g.script.find("A/B & C"), std::string::npos);

  // A title without those characters has nothing to decode and is written as it is.
  const Generated plain = generate(out, base_page());
  EXPECT_NE(plain.script.find("$('#panel-title').text('Edit Orders');"), std::string::npos);
  EXPECT_EQ(plain.script.find("decodeHtmlEntities"), std::string::npos);
}

TEST(BasicPageScript, PayloadTextsInScriptStringsAreEscaped) {
  if (!basic_test::node_available()) GTEST_SKIP() << "node is not installed";
  ScratchDir out;
  JsonValue page = base_page();
  features_of(page).set("enableDistributedLock", true);
  // Values with a quote, a backslash, a line feed and </script> land in three script places.
  features_of(page).set("distributedLock", parse(R"({"resource": "it's", "ownerPrefix": "a\"b\\",
      "infoMessage": "Don't edit '{ttl}'\n</script>"})"));
  features_of(page).set("enableStatusFilter", true);
  features_of(page).set("statusFilter", parse(R"({"field": "o'k"})"));
  const Generated g = generate(out, page);
  // The escaped script must still parse.
  EXPECT_EQ(basic_test::node_check_file(g.script_path).exit_code, 0);

  // evaluated_after evaluates the literal after the marker, which must give back the original
  // text.
  EXPECT_EQ(evaluated_after(g.script, "const LOCK_RESOURCE = "), R"("it's")");
  EXPECT_EQ(evaluated_after(g.script, "const LOCK_OWNER_PREFIX = "), R"("a\"b\\")");
  // No ttl is set, so the default of 300 seconds is rendered in place of {ttl} as "5 minutes".
  EXPECT_EQ(evaluated_after(g.script, "title: 'Distributed Lock',\n            text: "),
            R"("Don't edit '5 minutes'\n</script>")");
  // The second marker ends the expression that is evaluated.
  EXPECT_EQ(evaluated_after(g.script, "where.push({ key: ", ", value: statusValue"), R"("o'k")");
}

TEST(BasicPageScript, LockTimerIsClampedToWhatBrowsersAccept) {
  ScratchDir out;
  JsonValue page = base_page();
  features_of(page).set("enableDistributedLock", true);
  features_of(page).set("distributedLock", parse(R"({"ttl": 5000000})"));
  const Generated g = generate(out, page);
  // LOCK_TTL keeps the configured 5000000 seconds. Only the timer is limited.
  EXPECT_NE(g.script.find("const LOCK_TTL = 5000000;"), std::string::npos);
  // 2147483 × 1000 = 2147483000 ms stays below 2147483647, the largest setTimeout delay browsers
  // accept. 5000000 × 1000 would exceed it.
  EXPECT_NE(g.script.find("const LOCK_TIMER_MS = Math.min(LOCK_TTL, 2147483) * 1000;"), std::string::npos);
  EXPECT_EQ(count_of(g.script, "}, LOCK_TIMER_MS);"), 2u);  // the edit and the delete timers
  // No timer may multiply the raw ttl.
  EXPECT_EQ(g.script.find("LOCK_TTL * 1000"), std::string::npos);
}

}  // namespace
}  // namespace mivora
