// The template context of a vanilla-js-auth CRUD page: its 42 keys, what each takes from the
// payload and the page, and the list filters with their toolbar budget.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "basic_test_support.h"
#include "generators/navigation_generator.h"
#include "page_context_support.h"
#include "plugins/builtin/vanilla_js_auth/vanilla_js_auth_context.h"
#include "plugins/builtin/vanilla_js_auth/vanilla_js_auth_filters.h"

namespace mivora {
namespace {

using basic_test::parse;
using page_context_test::sorted_json;
using Texts = std::vector<std::string>;

// Runs build_crud_page_context through the support helper and returns the context as JSON, so the
// tests compare keys and values directly.
JsonValue context_of(const JsonValue& payload, const JsonValue& page) {
  return page_context_test::page_context(payload, page, auth_page::build_crud_page_context);
}

using basic_test::keys_of;

using basic_test::names_of;

// Switches on every payload part a page reads: auth, live sync, permissions for "orders" and for
// another page, and navigation.
const char* const kRichPayload = R"({
  "appConfig": {"appName": "Shop", "appCode": "shop"},
  "auth": {"appCode": "shop", "authApiUrl": "https://auth", "idleTimeoutMinutes": 15},
  "liveSync": {"url": "wss://sync"},
  "permissions": {"orders": {"create": true, "update": false}, "other": {"delete": true}},
  "navigation": {"items": [{"pageRef": "orders"}]},
  "pages": []})";

// number and total share tableOrder 2, so the table field order shows how ties are broken; the
// details, the workflow action and the Excel export fill the optional fragments.
const char* const kRichPage = R"({
  "pageId": "orders", "pageTitle": "Orders", "primaryKey": "order_id", "displayField": "number",
  "apiPath": "sales/orders",
  "fields": [{"name": "number", "type": "text", "inTable": true, "tableOrder": 2, "required": true},
             {"name": "status", "type": "select", "inTable": true, "tableOrder": 1},
             {"name": "note", "type": "textarea"},
             {"name": "total", "type": "number", "inTable": true, "tableOrder": 2}],
  "features": {"enableLiveSync": true, "enableStatusFilter": true, "enableDataFilter": true,
               "dataFilters": [{"name": "region", "field": "region"}],
               "enableDistributedLock": true, "distributedLock": {"detailLock": {}}},
  "details": [{"detailId": "lines", "fields": [{"name": "qty", "type": "number"}]}],
  "workflowActions": [{"action": "approve"}],
  "exportFeatures": {"excel": true}})";

// The keys of a CRUD page context, in the order the builder sets them; both the rich page and the
// plain page must yield exactly this list.
const Texts kContextKeys = {"appConfig",
                            "page",
                            "table_fields",
                            "navigation",
                            "permissions",
                            "page_permissions",
                            "has_auth",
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
                            "has_live_sync",
                            "live_sync_channel",
                            "action_buttons_html",
                            "status_filter",
                            "data_filters",
                            "has_dropdown_filters",
                            "distributed_lock",
                            "detail_lock",
                            "workflow_modal_html",
                            "action_js",
                            "export_modal_html",
                            "export_js",
                            "export_init_js"};

TEST(AuthPageContext, RichPageHasEveryKeyInOrder) {
  const JsonValue payload = parse(kRichPayload);
  const JsonValue page = parse(kRichPage);
  const JsonValue ctx = context_of(payload, page);
  // Pins the length of the list itself, so a key added to or dropped from it shows up here first.
  ASSERT_EQ(kContextKeys.size(), 43u);
  EXPECT_EQ(keys_of(ctx), kContextKeys);

  // Objects from the payload come back with their keys sorted, which is why each is compared with
  // sorted_json of its source.
  EXPECT_EQ(*ctx.get("appConfig"), sorted_json(*payload.get("appConfig")));
  EXPECT_EQ(*ctx.get("page"), sorted_json(page));
  // By tableOrder, ties in field order.
  EXPECT_EQ(names_of(*ctx.get("table_fields")), (Texts{"status", "number", "total"}));
  EXPECT_EQ(*ctx.get("navigation"), sorted_json(build_navigation(payload)));
  EXPECT_EQ(*ctx.get("permissions"), sorted_json(*payload.get("permissions")));
  // page_permissions is the permissions entry under this page's pageId, so the entry for "other"
  // is left out.
  EXPECT_EQ(*ctx.get("page_permissions"), parse(R"({"create": true, "update": false})"));
  EXPECT_TRUE(ctx.get("has_auth")->as_bool());
  EXPECT_TRUE(ctx.get("has_live_sync")->as_bool());
  // The channel joins appCode and apiPath with a colon: "shop" and "sales/orders" give
  // "shop:sales/orders".
  EXPECT_EQ(ctx.get("live_sync_channel")->as_string(), "shop:sales/orders");
  EXPECT_EQ(ctx.get("action_buttons_html")->as_string(), "");
  EXPECT_EQ(ctx.get("status_filter")->get("display")->as_string(), "inline");
  EXPECT_EQ(names_of(*ctx.get("data_filters")), Texts{"region"});
  // One status filter and one data filter fit in the toolbar, so nothing goes to the dropdown
  // menu.
  EXPECT_FALSE(ctx.get("has_dropdown_filters")->as_bool());
  // The lock resource falls back to the page's apiPath, and an empty detailLock gives empty
  // strings for both of its members.
  EXPECT_EQ(ctx.get("distributed_lock")->get("resource")->as_string(), "sales/orders");
  EXPECT_EQ(*ctx.get("detail_lock"), parse(R"({"resource": "", "keyField": ""})"));

  // The fragments of the form, the list, the details, the workflow and the export.
  for (const char* key : {"form_fields_html", "validation_js", "save_fields_js", "load_fields_js", "column_mapping_js",
                          "columns_js", "detail_sections_html", "detail_js", "workflow_modal_html", "action_js",
                          "export_modal_html", "export_js", "export_init_js"})
    EXPECT_FALSE(ctx.get(key)->as_string().empty()) << key;
  EXPECT_NE(ctx.get("save_fields_js")->as_string().find("payload['number']"), std::string::npos);
  EXPECT_NE(ctx.get("form_fields_html")->as_string().find("form-control"), std::string::npos);
  // No field reserves an idgen value and no detail has lookups, so these fragments are present as
  // empty strings.
  for (const char* key : {"idgen_reserve_state_js", "idgen_reserve_helpers_js", "detail_lookup_init_js"})
    EXPECT_EQ(ctx.get(key)->as_string(), "") << key;
}

// What every page shows alike is the run's, converted once and shared, never copied.
TEST(AuthPageContext, PayloadPartsComeConvertedFromTheRun) {
  JsonValue payload = parse(kRichPayload);
  payload.as_object().set("pages", JsonArray{parse(kRichPage)});
  // The page is the element held in the payload's own pages, which is how a run hands a page to
  // the context builder.
  const JsonValue& page = payload.get("pages")->as_array()[0];
  // The output folder is never touched, because only a context is built.
  BuiltinRun run(payload, "/nonexistent", {});
  const PageContext ctx = auth_page::build_crud_page_context(run, RunPage{page});
  EXPECT_EQ(ctx.value("appConfig")->object(), run.app_config_value().object());
  EXPECT_EQ(ctx.value("navigation")->object(), run.navigation_value().object());
  EXPECT_EQ(ctx.value("permissions")->object(), run.permissions_value().object());
}

TEST(AuthPageContext, PlainPageTakesTheDefaults) {
  const JsonValue ctx =
      context_of(parse(R"({"appConfig": {}})"),
                 parse(R"({"pageId": "p", "fields": [{"name": "a", "inTable": "true"}, {"name": "b", "inTable": 1}],
                "features": {"enableLiveSync": true, "fieldLayout": "Horizontal"},
                "workflowActions": [], "details": [], "exportFeatures": {}})"));
  EXPECT_EQ(keys_of(ctx), kContextKeys);
  EXPECT_EQ(*ctx.get("table_fields"), parse("[]"));
  // Even with no table fields, the column fragments are still generated.
  EXPECT_FALSE(ctx.get("column_mapping_js")->as_string().empty());
  EXPECT_FALSE(ctx.get("columns_js")->as_string().empty());
  EXPECT_EQ(*ctx.get("permissions"), parse("{}"));
  EXPECT_EQ(*ctx.get("page_permissions"), parse("{}"));
  EXPECT_FALSE(ctx.get("has_auth")->as_bool());
  // enableLiveSync alone is not enough: with no liveSync member in the payload the page has no
  // live sync, and the channel is only the colon between an empty appCode and an empty apiPath.
  EXPECT_FALSE(ctx.get("has_live_sync")->as_bool());
  EXPECT_EQ(ctx.get("live_sync_channel")->as_string(), ":");
  for (const char* key : {"status_filter", "data_filters", "distributed_lock", "detail_lock"})
    EXPECT_TRUE(ctx.get(key)->is_null()) << key;
  for (const char* key : {"detail_sections_html", "detail_js", "detail_lookup_init_js", "workflow_modal_html",
                          "action_js", "export_modal_html", "export_js", "export_init_js"})
    EXPECT_EQ(ctx.get(key)->as_string(), "") << key;
}

TEST(AuthPageContext, PermissionsFollowAuth) {
  struct Case {
    const char* payload;
    const char* permissions;
    const char* page_permissions;
    bool has_auth;
  };
  // The presence of the "auth" key decides, whatever its value: null and false both count as auth,
  // and without the key the permissions are dropped. page_permissions picks the entry under pageId
  // "p", so "q" gives {}, and a list of permissions passes through whole while giving none for the
  // page.
  const Case cases[] = {
      {R"({"auth": null})", "{}", "{}", true},
      {R"({"auth": false, "permissions": {"p": {"read": true}}})", R"({"p": {"read": true}})", R"({"read": true})",
       true},
      {R"({"permissions": {"p": {"read": true}}})", "{}", "{}", false},
      {R"({"auth": {}, "permissions": {"q": {"read": true}}})", R"({"q": {"read": true}})", "{}", true},
      {R"({"auth": {}, "permissions": ["p"]})", R"(["p"])", "{}", true},
  };
  const JsonValue page = parse(R"({"pageId": "p"})");
  for (const Case& c : cases) {
    const JsonValue ctx = context_of(parse(c.payload), page);
    EXPECT_EQ(*ctx.get("permissions"), parse(c.permissions)) << c.payload;
    EXPECT_EQ(*ctx.get("page_permissions"), parse(c.page_permissions)) << c.payload;
    EXPECT_EQ(ctx.get("has_auth")->as_bool(), c.has_auth) << c.payload;
  }
}

// Three filters of each case, "-" standing for a filter without its own display.
TEST(AuthListFilters, ToolbarBudget) {
  struct Case {
    const char* features;
    Texts displays;
    bool has_dropdown;
  };
  // The toolbar holds two filters, and an enabled status filter takes one place even from the
  // menu: three plain data filters give inline, inline, dropdown, and with the status filter only
  // one stays inline. A filter with its own display keeps it and uses no place. Entries without a
  // field, or that are not objects, are dropped. A status switch given as the string "true" stays
  // off.
  const Case cases[] = {
      {R"("enableDataFilter": true, "dataFilters": [{"name": "a", "field": "a"}, {"name": "b", "field": "b"},
          {"name": "c", "field": "c"}])",
       {"inline", "inline", "dropdown"},
       true},
      {R"("enableStatusFilter": true, "enableDataFilter": true, "dataFilters": [{"name": "a", "field": "a"},
          {"name": "b", "field": "b"}, {"name": "c", "field": "c"}])",
       {"inline", "dropdown", "dropdown"},
       true},
      // An own display takes no place from the budget; unusable definitions take none either.
      {R"("enableDataFilter": true, "dataFilters": [{"name": "a", "field": "a", "display": "inline"},
          {"name": "x"}, {"name": "b", "field": "b"}, 7, {"name": "c", "field": "c"}, {"name": "d", "field": "d"}])",
       {"inline", "inline", "inline", "dropdown"},
       true},
      {R"("enableDataFilter": true, "dataFilters": [{"name": "a", "field": "a", "display": "side"},
          {"name": "b", "field": "b", "display": "dropdown"}])",
       {"side", "dropdown"},
       true},
      {R"("enableStatusFilter": "true", "enableDataFilter": true, "dataFilters": [{"name": "a", "field": "a"},
          {"name": "b", "field": "b"}])",
       {"inline", "inline"},
       false},
      // The status filter in the menu still takes its toolbar place.
      {R"("enableStatusFilter": true, "statusFilter": {"display": "dropdown"}, "enableDataFilter": true,
          "dataFilters": [{"name": "a", "field": "a"}, {"name": "b", "field": "b"}])",
       {"inline", "dropdown"},
       true},
      {R"("enableStatusFilter": true, "statusFilter": {"display": "dropdown"})", {}, true},
      {R"("enableDataFilter": true)", {}, false},
  };
  for (const Case& c : cases) {
    const auth_page::ListFilters filters =
        auth_page::build_list_filters(parse(std::string(R"({"features": {)") + c.features + "}}"));
    Texts displays;
    if (filters.data_filters.is_array()) {
      for (const JsonValue& f : filters.data_filters.as_array()) {
        displays.push_back(f.get("display")->as_string());
        // display is appended as the last key of each filter, after the filter's own members.
        EXPECT_EQ(keys_of(f).back(), "display");
      }
    }
    EXPECT_EQ(displays, c.displays) << c.features;
    EXPECT_EQ(filters.has_dropdown_filters, c.has_dropdown) << c.features;
  }

  // Lists and settings count for nothing while their enable switches are off.
  const auth_page::ListFilters off = auth_page::build_list_filters(parse(R"({"features": {"dataFilters": [
      {"name": "a", "field": "a"}], "statusFilter": {}}})"));
  EXPECT_TRUE(off.status_filter.is_null());
  EXPECT_TRUE(off.data_filters.is_null());
  const auth_page::ListFilters status =
      auth_page::build_list_filters(parse(R"({"features": {"enableStatusFilter": true}})"));
  // An enabled status filter without settings gets the default members in this order.
  EXPECT_EQ(keys_of(status.status_filter), (Texts{"field", "label", "width", "display", "options"}));
}

}  // namespace
}  // namespace mivora
