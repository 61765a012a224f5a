// The template context of a vanilla-js-basic page: its keys, the status filter, the list
// filters with their toolbar budget and the record-lock settings.

#include <gtest/gtest.h>

#include "basic_test_support.h"
#include "page_context_support.h"
#include "plugins/builtin/vanilla_js_basic/vanilla_js_basic_context.h"

namespace mivora {
namespace {

using basic_test::parse;
using test_support::in_order;
namespace bp = basic_page;

using page_context_test::page_context;

JsonValue context_for(std::string_view page_json) {
  return page_context(parse(R"({"appConfig": {"appName": "A"}})"), parse(page_json), bp::build_page_context);
}

using basic_test::keys_of;

using basic_test::names_of;

// The expected list is every key in the order it is built, so adding or moving a key has to be
// mirrored here. A page with no features still gets each key: the status filter, data filters and
// both locks are null.
TEST(BasicPageContext, KeysInTheirFixedOrder) {
  const JsonValue ctx = context_for(R"({"pageId": "p", "fields": []})");
  EXPECT_EQ(keys_of(ctx), (std::vector<std::string>{"appConfig",
                                                    "page",
                                                    "table_fields",
                                                    "form_fields_html",
                                                    "validation_js",
                                                    "save_fields_js",
                                                    "load_fields_js",
                                                    "default_values_js",
                                                    "idgen_defaults_js",
                                                    "idgen_reserve_state_js",
                                                    "idgen_reserve_cancel_js",
                                                    "idgen_reserve_confirm_js",
                                                    "idgen_reserve_helpers_js",
                                                    "checkbox_handlers_js",
                                                    "checkbox_bindings_js",
                                                    "column_mapping_js",
                                                    "columns_js",
                                                    "duplicate_fields_js",
                                                    "select2_init_js",
                                                    "flatpickr_init_js",
                                                    "text_case_init_js",
                                                    "numeric_init_js",
                                                    "detail_sections_html",
                                                    "detail_js",
                                                    "detail_lookup_init_js",
                                                    "has_grand_total",
                                                    "status_filter",
                                                    "data_filters",
                                                    "inline_data_filters",
                                                    "overflow_data_filters",
                                                    "distributed_lock",
                                                    "detail_lock"}));
  EXPECT_EQ(*ctx.get("appConfig"), parse(R"({"appName": "A"})"));
  EXPECT_TRUE(ctx.get("status_filter")->is_null());
  EXPECT_TRUE(ctx.get("data_filters")->is_null());
  // With data filters off, inline_data_filters is an empty array rather than null, unlike
  // data_filters just above.
  EXPECT_TRUE(ctx.get("inline_data_filters")->as_array().empty());
  EXPECT_TRUE(ctx.get("distributed_lock")->is_null());
  EXPECT_TRUE(ctx.get("detail_lock")->is_null());
}

// appConfig is the run's converted value, and the table fields are the converted page's own
// fields: shared, not copied.
TEST(BasicPageContext, PayloadPartsComeConvertedFromTheRun) {
  // Two fields, of which only "a" is marked inTable, so table_fields should hold one entry and
  // page fields two.
  const JsonValue payload = parse(R"({"appConfig": {"appName": "A"}, "pages": [{"pageId": "p",
      "fields": [{"name": "a", "type": "text", "inTable": true}, {"name": "b"}]}]})");
  const JsonValue& page = payload.get("pages")->as_array()[0];
  // The run's directory is a path that does not exist. The checks below read only values derived
  // from the payload.
  BuiltinRun run(payload, "/nonexistent", {});
  const PageContext ctx = bp::build_page_context(run, RunPage{page});
  // Both sides go through object(), so this compares the context's appConfig with the run's own
  // converted value, not with a fresh parse.
  EXPECT_EQ(ctx.value("appConfig")->object(), run.app_config_value().object());
  const auto fields = ctx.value("page")->attr("fields").items();
  ASSERT_EQ(ctx.value("table_fields")->items().size(), 1u);
  // Entry 0 of table_fields must be the same object as fields[0], the page's field "a".
  EXPECT_EQ(ctx.value("table_fields")->items()[0].object(), fields[0].object());
  // The JSON from page_context for the same payload and page must equal the context built
  // directly. This ties the helper used by the other tests to this build path.
  EXPECT_EQ(page_context_test::context_json(ctx), page_context(payload, page, bp::build_page_context));
}

TEST(BasicPageContext, TableFields) {
  // Marked fields only, ordered by tableOrder; "true" and 1 do not mark a field.
  const JsonValue marked = context_for(R"({"fields": [
      {"name": "a", "inTable": true, "tableOrder": 2}, {"name": "b", "inTable": "true"},
      {"name": "c", "inTable": true, "tableOrder": 1}, {"name": "d", "inTable": 1}, "junk"]})");
  // c has tableOrder 1 and a has 2, so c comes first though a is first in the payload. b ("true")
  // and d (1) fail the JSON-true check, and "junk" is not an object, so none of the three appears.
  EXPECT_EQ(names_of(*marked.get("table_fields")), (std::vector<std::string>{"c", "a"}));

  // No marked field: every field, in payload order, tableOrder ignored.
  const JsonValue unmarked =
      context_for(R"({"fields": [{"name": "a", "tableOrder": 2}, {"name": "b", "tableOrder": 1}]})");
  // If tableOrder applied here, b (1) would come before a (2). Payload order a, b shows that it is
  // ignored once no field is marked.
  EXPECT_EQ(names_of(*unmarked.get("table_fields")), (std::vector<std::string>{"a", "b"}));
}

// Each pass gives all four switches the same non-true value: the string "true", the number 1, or
// null. None of them may turn a feature on.
TEST(BasicPageContext, SwitchesAreOnOnlyForJsonTrue) {
  for (const char* value : {R"("true")", "1", "null"}) {
    // For the value 1 this builds {"fields": [], "features": {"enableStatusFilter": 1,
    // "enableDataFilter": 1, "enableDistributedLock": 1, "duplicateAllowed": 1}}.
    const std::string page = std::string(R"({"fields": [], "features": {"enableStatusFilter": )") + value +
                             R"(, "enableDataFilter": )" + value + R"(, "enableDistributedLock": )" + value +
                             R"(, "duplicateAllowed": )" + value + "}}";
    const JsonValue ctx = context_for(page);
    EXPECT_TRUE(ctx.get("status_filter")->is_null()) << value;
    EXPECT_TRUE(ctx.get("data_filters")->is_null()) << value;
    EXPECT_TRUE(ctx.get("distributed_lock")->is_null()) << value;
  }
  // duplicateAllowed is checked through the duplicateRecord action in columns_js. It is absent for
  // the string "true" and present only for JSON true.
  const JsonValue text_true = context_for(R"({"fields": [{"name": "a"}], "features": {"duplicateAllowed": "true"}})");
  EXPECT_EQ(text_true.get("columns_js")->as_string().find("duplicateRecord"), std::string::npos);
  const JsonValue real_true = context_for(R"({"fields": [{"name": "a"}], "features": {"duplicateAllowed": true}})");
  EXPECT_NE(real_true.get("columns_js")->as_string().find("duplicateRecord"), std::string::npos);
}

// This plugin's status filter has no `display`: the toolbar always shows it inline.
TEST(BasicPageContext, StatusFilter) {
  // With only the switch on, the defaults apply: field is_active, label Status, width null, and
  // two options whose values are the strings "true" and "false".
  const JsonValue defaults = context_for(R"({"features": {"enableStatusFilter": true}})");
  EXPECT_EQ(*defaults.get("status_filter"),
            parse(R"({"field": "is_active", "label": "Status", "width": null, "options": [
                {"value": "true", "text": "Active"}, {"value": "false", "text": "Inactive"}]})"));
  // Each setting is checked on its own. The empty field "" is kept, the non-string label 5 falls
  // back to "Status", the width string is kept, display is dropped, and null options stay null.
  const JsonValue own = context_for(R"({"features": {"enableStatusFilter": true, "statusFilter":
      {"field": "", "label": 5, "width": "90px", "display": "dropdown", "options": null}}})");
  EXPECT_EQ(*own.get("status_filter"), parse(R"({"field": "", "label": "Status", "width": "90px", "options": null})"));
}

TEST(BasicPageContext, FilterObjects) {
  // html_id is "filter-" plus the name with underscores turned into hyphens, so order_date gives
  // filter-order-date. A non-string display (3) becomes null, and a missing dataSource becomes an
  // empty object.
  EXPECT_EQ(bp::data_filter_object(parse(R"({"name": "order_date", "label": "Date", "display": 3})")),
            parse(R"({"name": "order_date", "label": "Date", "html_id": "filter-order-date", "width": null,
                      "dataSource": {}, "display": null})"));
  // A filter that is not an object still yields every key. Its name is empty, so html_id is just
  // "filter-".
  EXPECT_EQ(bp::data_filter_object(parse(R"("text")")),
            parse(R"({"name": "", "label": null, "html_id": "filter-", "width": null, "dataSource": {},
                      "display": null})"));
}

// Each case lists which filters land inline and which overflow. The status flag decides whether
// the status filter takes a toolbar slot.
TEST(BasicPageContext, FilterPlacementAndBudget) {
  struct Case {
    const char* filters;
    bool status_on;
    std::vector<std::string> inline_names;
    std::vector<std::string> overflow_names;
  };
  // Three filters without display: with status off, a and b are inline and c overflows. With
  // status on, only a fits. Four explicit "inline" filters all stay inline even with status on. In
  // the last case, a ("dropdown") and d overflow, while b and the mixed-case "Inline" c are
  // inline.
  const Case cases[] = {
      {R"([{"name": "a"}, {"name": "b"}, {"name": "c"}])", false, {"a", "b"}, {"c"}},
      {R"([{"name": "a"}, {"name": "b"}, {"name": "c"}])", true, {"a"}, {"b", "c"}},
      {R"([{"name": "a", "display": "inline"}, {"name": "b", "display": "inline"}, {"name": "c", "display": "inline"},
           {"name": "d", "display": "inline"}])",
       true,
       {"a", "b", "c", "d"},
       {}},
      {R"([{"name": "a", "display": "dropdown"}, {"name": "b"}, {"name": "c", "display": "Inline"},
           {"name": "d"}])",
       false,
       {"b", "c"},
       {"a", "d"}},
  };
  for (const Case& c : cases) {
    const std::string page = std::string(R"({"features": {"enableDataFilter": true, "enableStatusFilter": )") +
                             (c.status_on ? "true" : "false") + R"(, "dataFilters": )" + c.filters + "}}";
    const JsonValue ctx = context_for(page);
    EXPECT_EQ(names_of(*ctx.get("inline_data_filters")), c.inline_names) << page;
    EXPECT_EQ(names_of(*ctx.get("overflow_data_filters")), c.overflow_names) << page;
    // data_filters holds every filter, so its size is the inline count plus the overflow count.
    EXPECT_EQ(ctx.get("data_filters")->as_array().size(), c.inline_names.size() + c.overflow_names.size());
  }
  // Switching data filters on with no dataFilters list gives an empty array, where the switch off
  // gives null.
  const JsonValue none = context_for(R"({"features": {"enableDataFilter": true}})");
  EXPECT_TRUE(none.get("data_filters")->as_array().empty());
}

TEST(BasicPageContext, LockDefaultsComeFromThePage) {
  // resource comes from apiPath, keyField from primaryKey and ownerPrefix from pageId. ttl
  // defaults to 300 and infoMessage to the empty string.
  const JsonValue ctx = context_for(R"({"pageId": "orders", "apiPath": "sales/orders", "primaryKey": "order_id",
      "features": {"enableDistributedLock": true}})");
  EXPECT_EQ(*ctx.get("distributed_lock"),
            parse(R"({"resource": "sales/orders", "keyField": "order_id", "ttl": 300, "ownerPrefix": "orders",
                      "infoMessage": ""})"));
  // Enabling the lock alone leaves detail_lock null.
  EXPECT_TRUE(ctx.get("detail_lock")->is_null());
}

TEST(BasicPageContext, DetailLockNeedsDetailsAndTheSetting) {
  // detail_lock is built only when the lock is on, details is non-empty and distributedLock has a
  // detailLock object. Each of the three cases below leaves one of these out or has all of them.
  const char* lock_on = R"("features": {"enableDistributedLock": true, "distributedLock": {"detailLock": {}}})";
  const JsonValue without_details = context_for(std::string("{") + lock_on + R"(, "details": []})");
  EXPECT_TRUE(without_details.get("detail_lock")->is_null());

  const JsonValue with_details = context_for(std::string("{") + lock_on + R"(, "details": [{"detailId": "d"}]})");
  // An empty detailLock gives empty resource and keyField. Nothing is filled in from the page,
  // unlike the main lock's defaults.
  EXPECT_EQ(*with_details.get("detail_lock"), parse(R"({"resource": "", "keyField": ""})"));

  const JsonValue no_setting =
      context_for(R"({"features": {"enableDistributedLock": true}, "details": [{"detailId": "d"}]})");
  EXPECT_TRUE(no_setting.get("detail_lock")->is_null());
}

TEST(BasicPageContext, DetailsAreJoinedByOneLineFeed) {
  // Detail ids become table ids with hyphens, so a_items gives a-items-table. Loader names are
  // built from the id, so b_items gives loadBItemsItems.
  const JsonValue ctx = context_for(R"({"details": [{"detailId": "a_items"}, {"detailId": "b_items"}]})");
  const std::string& html = ctx.get("detail_sections_html")->as_string();
  EXPECT_NE(html.find("id=\"a-items-table\""), std::string::npos);
  EXPECT_TRUE(in_order(html, {"id=\"a-items-table\"", "id=\"b-items-table\""}));
  EXPECT_NE(ctx.get("detail_js")->as_string().find("function loadBItemsItems"), std::string::npos);
  // With no details, detail_js is an empty string rather than a missing key.
  EXPECT_TRUE(context_for(R"({"details": []})").get("detail_js")->as_string().empty());
}

TEST(BasicPageContext, DetailLookupStartUpCallsSkipDetailsWithoutLookups) {
  // Only preloaded api lookups need a start-up call: static options are in the markup and a
  // dynamic lookup asks as the user types.
  const JsonValue ctx = context_for(R"({"details": [
      {"detailId": "notes", "fields": [{"name": "text", "type": "text"}]},
      {"detailId": "lines", "fields": [
        {"name": "unit", "type": "select", "dataSource": {"type": "static", "options": []}},
        {"name": "product_id", "type": "select", "dataSource": {"type": "api", "url": "products/lookup"}},
        {"name": "tax_code", "type": "select", "dataSource": {"type": "api", "url": "taxes/lookup", "lookupMode": "dynamic"}},
        {"name": "cost_center", "type": "select", "dataSource": {"type": "api", "url": "cost-centers/lookup"}}]}]})");
  // Calls follow field order. Each call is indented eight spaces, and they are joined by one line
  // feed with none after the last.
  EXPECT_EQ(ctx.get("detail_lookup_init_js")->as_string(),
            "        loadProductIdLookup();\n        loadCostCenterLookup();");
  EXPECT_EQ(context_for(R"({"details": [{"detailId": "a"}]})").get("detail_lookup_init_js")->as_string(), "");
  // A detail without fields, and a details value that is not an array, both give an empty string.
  EXPECT_EQ(context_for(R"({"details": "x"})").get("detail_lookup_init_js")->as_string(), "");
}

// The footer shows a grand total only when some section writes one.
TEST(BasicPageContext, GrandTotalOnlyWhenASectionSumsOne) {
  struct Case {
    const char* page;
    bool grand_total;
  };
  // Only the last case has a section whose grandTotalField is a non-empty string. A summary of
  // true, an empty string, or the number 1 does not count, and one such section among several is
  // enough.
  const Case cases[] = {
      {R"({})", false},
      {R"({"details": [{"detailId": "a"}]})", false},
      {R"({"details": [{"detailId": "a", "summary": true}]})", false},
      {R"({"details": [{"detailId": "a", "summary": {"totalItems": true, "grandTotalField": ""}}]})", false},
      {R"({"details": [{"detailId": "a", "summary": {"grandTotalField": 1}}]})", false},
      {R"({"details": [{"detailId": "a"}, {"detailId": "b", "summary": {"grandTotalField": "line_total"}}]})", true},
  };
  for (const Case& c : cases) {
    // SCOPED_TRACE attaches the page text to any failure in this pass.
    SCOPED_TRACE(c.page);
    EXPECT_EQ(context_for(c.page).get("has_grand_total")->as_bool(), c.grand_total);
  }
}

}  // namespace
}  // namespace mivora
