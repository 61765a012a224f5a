// The template context of a vanilla-js-custom page: its 45 keys, the table fields and field
// map, permissions, live sync, the Bootstrap Icons classes of the list, workflow and export
// fragments, and the list filters with their toolbar split.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "basic_test_support.h"
#include "generators/detail_script.h"
#include "generators/detail_section.h"
#include "generators/form_layout.h"
#include "generators/markup_style.h"
#include "generators/navigation_generator.h"
#include "page_context_support.h"
#include "plugins/builtin/vanilla_js_custom/vanilla_js_custom_context.h"

namespace mivora {
namespace {

using basic_test::fixture;
using basic_test::parse;
namespace cp = custom_page;
using Names = std::vector<std::string>;

using page_context_test::sorted_json;

// Runs the shared page-context helper with this plugin's builder, so each test here gets back a
// JsonValue it can compare with parsed JSON.
JsonValue context_of(const JsonValue& payload, const JsonValue& page) {
  return page_context_test::page_context(payload, page, cp::build_page_context);
}

// The default payload carries only an appConfig with appName, so a test that passes just a page
// runs with no auth, no permissions and no liveSync; by PermissionsNeedAuth that gives has_auth
// false and empty permission objects.
JsonValue context_for(std::string_view page_json,
                      std::string_view payload_json = R"({"appConfig": {"appName": "A"}})") {
  return context_of(parse(payload_json), parse(page_json));
}

using basic_test::keys_of;

using basic_test::names_of;

// Dereferences the lookup at once, so the key must be in the context and must hold a string.
const std::string& text_of(const JsonValue& ctx, std::string_view key) { return ctx.get(key)->as_string(); }

// The key list is compared in order, so adding, dropping or moving a key in the builder means
// changing this list in step; the checks below then look at the values that are not plain
// generator output.
TEST(CustomPageContext, RichPageHasTheFortyFiveKeysInOrder) {
  const JsonValue payload = fixture("custom_rich.json");
  const JsonValue& page = payload.get("pages")->as_array()[0];
  const JsonValue ctx = context_of(payload, page);
  EXPECT_EQ(keys_of(ctx), (Names{"appConfig",
                                 "page",
                                 "table_fields",
                                 "fields_map",
                                 "navigation",
                                 "has_auth",
                                 "permissions",
                                 "page_permissions",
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
                                 "workflow_modal_html",
                                 "action_js",
                                 "export_modal_html",
                                 "export_js",
                                 "export_init_js",
                                 "distributed_lock",
                                 "detail_lock",
                                 "has_live_sync",
                                 "live_sync_channel",
                                 "status_filter",
                                 "data_filters",
                                 "has_dropdown_filters",
                                 "inline_data_filters",
                                 "overflow_data_filters"}));

  // appConfig and page are compared through sorted_json, so the check holds whatever key order the
  // payload has.
  EXPECT_EQ(*ctx.get("appConfig"), sorted_json(*payload.get("appConfig")));
  EXPECT_EQ(*ctx.get("page"), sorted_json(page));
  EXPECT_EQ(names_of(*ctx.get("table_fields")), (Names{"order_date", "order_no", "status"}));
  EXPECT_EQ(*ctx.get("navigation"), sorted_json(build_navigation(payload)));
  EXPECT_EQ(*ctx.get("has_auth"), JsonValue(true));
  EXPECT_EQ(*ctx.get("permissions"), sorted_json(*payload.get("permissions")));
  // page_permissions is the permissions entry named by the page: in PermissionsNeedAuth the entry
  // under "p" comes back for the page "p", and here the fixture's entry grants create but not
  // delete.
  EXPECT_EQ(*ctx.get("page_permissions"), parse(R"({"create": true, "delete": false})"));
  EXPECT_NE(text_of(ctx, "idgen_reserve_state_js"), "");
  EXPECT_NE(text_of(ctx, "idgen_reserve_helpers_js"), "");
  EXPECT_NE(text_of(ctx, "detail_js"), "");
  EXPECT_NE(text_of(ctx, "workflow_modal_html"), "");
  EXPECT_NE(text_of(ctx, "export_init_js"), "");
  // A ttl of 120 goes with a message naming 2 minutes; the files tests show the {ttl} placeholder
  // turning into that text for 120.
  EXPECT_EQ(*ctx.get("distributed_lock"),
            parse(R"({"resource": "orders", "keyField": "order_id", "ttl": 120, "ownerPrefix": "orders",
                      "infoMessage": "Locked for 2 minutes"})"));
  EXPECT_EQ(*ctx.get("detail_lock"), parse(R"({"resource": "order_items", "keyField": "order_id"})"));
  EXPECT_EQ(*ctx.get("has_live_sync"), JsonValue(true));
  // The channel joins appCode and apiPath with a colon, as the LiveSyncChannel cases trace out.
  EXPECT_EQ(text_of(ctx, "live_sync_channel"), "SALES:orders");
  // Active and Inactive with the texts "true" and "false" also appear in the files tests for a
  // status filter that gives no options, and an unset width comes through as null.
  EXPECT_EQ(*ctx.get("status_filter"),
            parse(R"({"field": "status", "label": "State", "width": null, "display": "dropdown",
                      "options": [{"value": "true", "text": "Active"}, {"value": "false", "text": "Inactive"}]})"));
  // data_filters keeps the payload's order; only the inline and overflow lists below split it.
  EXPECT_EQ(names_of(*ctx.get("data_filters")), (Names{"region", "order_date", "channel"}));
  EXPECT_EQ(*ctx.get("has_dropdown_filters"), JsonValue(true));
  // Beside the status filter one place is left: region takes it, channel asks for its own.
  EXPECT_EQ(names_of(*ctx.get("inline_data_filters")), (Names{"region", "channel"}));
  EXPECT_EQ(names_of(*ctx.get("overflow_data_filters")), (Names{"order_date"}));
}

// What every page shows alike is the run's, converted once and shared; the table fields and
// the fields of the field map are the converted page's own: nothing of the page is copied.
TEST(CustomPageContext, PayloadPartsComeConvertedFromTheRun) {
  const JsonValue payload = fixture("custom_rich.json");
  const JsonValue& page = payload.get("pages")->as_array()[0];
  // The run is built by hand so that its converted appConfig and navigation can be set against
  // what the context holds.
  BuiltinRun run(payload, "/nonexistent", {});
  const PageContext ctx = cp::build_page_context(run, RunPage{page});
  const template_engine::Value& converted = *ctx.value("page");
  // Equal object() results are the check that the context holds the run's converted object, as the
  // comment above the test states.
  EXPECT_EQ(ctx.value("appConfig")->object(), run.app_config_value().object());
  EXPECT_EQ(ctx.value("navigation")->object(), run.navigation_value().object());
  // Every table field has to be one of the converted page's own field objects; a field rebuilt or
  // copied for the table would match none of them.
  const auto fields = converted.attr("fields").items();
  for (const template_engine::Value& field : ctx.value("table_fields")->items())
    EXPECT_TRUE(std::any_of(fields.begin(), fields.end(), [&](const auto& f) { return f.object() == field.object(); }));
  // The field map's values are held to the same rule as the table fields.
  for (const auto& [name, field] : ctx.value("fields_map")->map().entries)
    EXPECT_TRUE(std::any_of(fields.begin(), fields.end(), [&](const auto& f) { return f.object() == field.object(); }));
}

// Only the list, workflow and export fragments draw icons for this plugin's markup.
TEST(CustomPageContext, ListWorkflowAndExportTextsCarryBootstrapIcons) {
  const JsonValue payload = fixture("custom_rich.json");
  const JsonValue& page = payload.get("pages")->as_array()[0];
  const JsonValue ctx = context_of(payload, page);
  for (const char* key :
       {"columns_js", "action_js", "workflow_modal_html", "export_modal_html", "export_js", "export_init_js"}) {
    // The older "icon icon-" class may appear in none of the six texts.
    EXPECT_EQ(text_of(ctx, key).find("icon icon-"), std::string::npos) << key;
  }
  // export_js and export_init_js only have to avoid the older class; they are not required to draw
  // an icon.
  for (const char* key : {"columns_js", "action_js", "workflow_modal_html", "export_modal_html"})
    EXPECT_NE(text_of(ctx, key).find("bi bi-"), std::string::npos) << key;
  EXPECT_NE(text_of(ctx, "columns_js").find("bi bi-arrow-clockwise"), std::string::npos);  // Change Status
  EXPECT_NE(text_of(ctx, "workflow_modal_html").find("bi bi-x-lg icon-lg"), std::string::npos);
  // The action menu builds each icon class at run time from the action's icon name, so the check
  // looks for the string concatenation rather than a fixed icon.
  EXPECT_NE(text_of(ctx, "action_js").find("'<i class=\"bi bi-' + action.icon"), std::string::npos);

  const auto& details = page.get("details")->as_array();
  // The form and the first detail section are exactly the shared generators' output in the Basic
  // style, with no change made by this plugin.
  EXPECT_EQ(text_of(ctx, "form_fields_html"), generate_form_fields_html(MarkupStyle::Basic, page, true));
  EXPECT_EQ(text_of(ctx, "detail_sections_html"), generate_detail_section_html(MarkupStyle::Basic, details[0]));
  EXPECT_EQ(text_of(ctx, "detail_js"), generate_detail_js(MarkupStyle::Basic, details[0]));
}

// The workflow texts need actions; the export texts need an object with settings in it. The
// read-only statuses of the actions menu come from the field states, sorted and distinct.
TEST(CustomPageContext, WorkflowAndExportNeedTheirSettings) {
  // Each settings text is spliced into the page: an empty action list, an object and a string for
  // workflowActions; true, an empty object and a string for exportFeatures. None of them turns
  // either part on.
  for (const char* settings :
       {R"("workflowActions": [], "exportFeatures": true)", R"("workflowActions": {"a": 1}, "exportFeatures": {})",
        R"("workflowActions": "x", "exportFeatures": "yes")"}) {
    const JsonValue ctx = context_for(std::string(R"({"pageId": "p", "fields": [{"name": "a"}], )") + settings + "}");
    for (const char* key : {"workflow_modal_html", "action_js", "export_modal_html", "export_js", "export_init_js"})
      EXPECT_EQ(text_of(ctx, key), "") << settings << " " << key;
    // Without workflow actions the columns script offers no Change Status entry either.
    EXPECT_EQ(text_of(ctx, "columns_js").find("Change Status"), std::string::npos) << settings;
  }
  // One action, an export object with one setting, and a readonly field state whose status list
  // repeats b.
  const JsonValue ctx = context_for(R"({"pageId": "p", "fields": [{"name": "a"}],
      "workflowActions": [{"actionId": "go"}], "exportFeatures": {"filename": "f"},
      "fieldStates": [{"state": "readonly", "when": {"status": ["b", "a", "b"]}}]})");
  EXPECT_NE(text_of(ctx, "action_js"), "");
  EXPECT_NE(text_of(ctx, "export_js"), "");
  const std::string& columns = text_of(ctx, "columns_js");
  EXPECT_NE(columns.find("Change Status"), std::string::npos);
  // The list ["b", "a", "b"] comes out once each and in order, as the JavaScript array ['a', 'b'].
  EXPECT_NE(columns.find("['a', 'b']"), std::string::npos) << columns;
}

TEST(CustomPageContext, TableFields) {
  struct Case {
    const char* fields;
    Names expected;
  };
  // Only the JSON boolean true marks a field. In the first two cases the number 1 and the text
  // "true" leave nothing marked, and tableOrder is then ignored (a has 2 and b has 1, yet a stays
  // first). In the third case c (1), a (2) and b (99) sort that way, and the unmarked d is
  // dropped.
  const Case cases[] = {
      // No field marked with the boolean true: every field, in payload order.
      {R"([{"name": "a", "inTable": false, "tableOrder": 2}, {"name": "b", "tableOrder": 1}, {"name": "c", "inTable": 1}])",
       {"a", "b", "c"}},
      {R"([{"name": "a", "inTable": "true"}, {"name": "b", "inTable": "true"}])", {"a", "b"}},
      // Marked fields by tableOrder; a missing one sorts as 99.
      {R"([{"name": "a", "inTable": true, "tableOrder": 2}, {"name": "b", "inTable": true},
           {"name": "c", "inTable": true, "tableOrder": 1}, {"name": "d"}])",
       {"c", "a", "b"}},
  };
  // Each case is spliced into a page as its fields array; the case's JSON is printed when a check
  // fails.
  for (const Case& c : cases)
    EXPECT_EQ(names_of(*context_for(std::string(R"({"pageId": "p", "fields": )") + c.fields + "}").get("table_fields")),
              c.expected)
        << c.fields;
  // Elements of any kind are kept when nothing is marked.
  EXPECT_EQ(*context_for(R"({"pageId": "p", "fields": [{"name": "a"}, "x", 3]})").get("table_fields"),
            parse(R"([{"name": "a"}, "x", 3])"));
}

// The templates see the map's names in sorted order; a repeated name holds its last field.
TEST(CustomPageContext, FieldsMapHoldsTheLastFieldOfAName) {
  // code appears twice, and the second one has the label Second; a name that is a number and an
  // element that is not an object cannot give a key.
  const JsonValue ctx = context_for(R"({"pageId": "p", "fields": [{"name": "code", "label": "First"},
      {"name": "qty"}, {"name": "code", "label": "Second"}, {"name": 5}, "x"]})");
  EXPECT_EQ(*ctx.get("fields_map"),
            sorted_json(parse(R"({"code": {"name": "code", "label": "Second"}, "qty": {"name": "qty"}})")));
  // Only two keys survive: the number name and the bare text element add none.
  EXPECT_EQ(keys_of(*ctx.get("fields_map")), (Names{"code", "qty"}));
}

TEST(CustomPageContext, PermissionsNeedAuth) {
  struct Case {
    const char* payload;
    bool has_auth;
    const char* permissions;
    const char* page_permissions;
  };
  // The auth key counts even when its value is null, while permissions without auth come out as
  // empty objects. Permissions that are an array pass through unchanged. An entry under "P" is not
  // the page "p", so page_permissions stays empty in those cases.
  const Case cases[] = {
      {R"({"auth": null, "permissions": {"p": {"read": true}}})", true, R"({"p": {"read": true}})",
       R"({"read": true})"},
      {R"({"permissions": {"p": {"read": true}}})", false, "{}", "{}"},
      {R"({"auth": {}})", true, "{}", "{}"},
      {R"({"auth": {}, "permissions": ["p"]})", true, R"(["p"])", "{}"},
      {R"({"auth": {}, "permissions": {"P": 1}})", true, R"({"P": 1})", "{}"},
  };
  for (const Case& c : cases) {
    // The page id "p" matches the entry name used in the cases.
    const JsonValue ctx = context_for(R"({"pageId": "p", "fields": []})", c.payload);
    EXPECT_EQ(*ctx.get("has_auth"), JsonValue(c.has_auth)) << c.payload;
    EXPECT_EQ(*ctx.get("permissions"), sorted_json(parse(c.permissions))) << c.payload;
    EXPECT_EQ(*ctx.get("page_permissions"), parse(c.page_permissions)) << c.payload;
  }
}

TEST(CustomPageContext, LiveSyncChannel) {
  struct Case {
    const char* payload;
    const char* enable;
    bool on;
    const char* channel;
  };
  // liveSync counts once the key is present, null included; an appCode that is not text leaves the
  // part before the colon empty; with liveSync missing or the switch given as text, the channel is
  // empty.
  const Case cases[] = {
      {R"({"appConfig": {"appCode": "SALES"}, "liveSync": {}})", "true", true, "SALES:orders"},
      {R"({"appConfig": {}, "liveSync": null})", "true", true, ":orders"},
      {R"({"appConfig": {"appCode": 7}, "liveSync": {}})", "true", true, ":orders"},
      {R"({"appConfig": {"appCode": "SALES"}})", "true", false, ""},
      {R"({"appConfig": {"appCode": "SALES"}, "liveSync": {}})", R"("true")", false, ""},
  };
  for (const Case& c : cases) {
    // enable is pasted in raw, so "true" becomes a JSON boolean and R"("true")" becomes a JSON
    // string.
    const JsonValue ctx = context_for(
        std::string(R"({"pageId": "p", "apiPath": "orders", "features": {"enableLiveSync": )") + c.enable + "}}",
        c.payload);
    EXPECT_EQ(*ctx.get("has_live_sync"), JsonValue(c.on)) << c.payload << c.enable;
    EXPECT_EQ(text_of(ctx, "live_sync_channel"), c.channel) << c.payload << c.enable;
  }
}

TEST(CustomPageContext, FilterSplit) {
  struct Case {
    std::string features;
    Names inline_names;
    Names overflow_names;
    bool has_dropdown;
  };
  // Four plain filters, none asking for a display of its own.
  const char* four = R"([{"name": "a", "field": "a"}, {"name": "b", "field": "b"}, {"name": "c", "field": "c"},
                         {"name": "d", "field": "d"}])";
  const std::string on = R"("enableDataFilter": true, "dataFilters": )";
  // Traces: with no status filter two places are free, so a and b stay inline. The status filter
  // takes one place, leaving a alone inline. A dropdown filter goes to the overflow and takes no
  // place, so b and c get the two. Filters marked inline take no place either, so d still finds
  // one. "Inline" and "hidden" are read like no display, so a and b take the places and c
  // overflows.
  const Case cases[] = {
      {(on + four), {"a", "b"}, {"c", "d"}, false},
      {(on + four + R"(, "enableStatusFilter": true)"), {"a"}, {"b", "c", "d"}, false},
      {(on + R"([{"name": "a", "field": "a", "display": "dropdown"}, {"name": "b", "field": "b"},
                 {"name": "c", "field": "c"}, {"name": "d", "field": "d"}])"),
       {"b", "c"},
       {"a", "d"},
       true},
      {(on + R"([{"name": "a", "field": "a", "display": "inline"}, {"name": "b", "field": "b", "display": "inline"},
                 {"name": "c", "field": "c", "display": "inline"}, {"name": "d", "field": "d"}])"),
       {"a", "b", "c", "d"},
       {},
       false},
      {(on + R"([{"name": "a", "field": "a", "display": "Inline"}, {"name": "b", "field": "b", "display": "hidden"},
                 {"name": "c", "field": "c"}])"),
       {"a", "b"},
       {"c"},
       false},
      // Unusable definitions are left out and take no place.
      {(on + R"([{"name": 5, "field": "a"}, {"name": "b"}, "x", {"name": "c", "field": ""}, {"name": "d", "field": "d"},
                 {"name": "e", "field": "e"}])"),
       {"c", "d"},
       {"e"},
       false},
      // The text "true" does not switch the status filter on, so two places stay.
      {(on + R"([{"name": "a", "field": "a"}, {"name": "b", "field": "b"}], "enableStatusFilter": "true")"),
       {"a", "b"},
       {},
       false},
      // A status filter asking for the dropdown counts without any data filter.
      {R"("enableStatusFilter": true, "statusFilter": {"display": "dropdown"})", {}, {}, true},
  };
  for (const Case& c : cases) {
    // The builder takes the page object itself, so each case needs only a features object.
    const cp::CustomFilters filters = cp::build_custom_filters(parse(R"({"features": {)" + c.features + "}}"));
    EXPECT_EQ(names_of(filters.inline_data_filters), c.inline_names) << c.features;
    EXPECT_EQ(names_of(filters.overflow_data_filters), c.overflow_names) << c.features;
    EXPECT_EQ(filters.has_dropdown_filters, c.has_dropdown) << c.features;
  }
}

TEST(CustomPageContext, FilterValuesWhenOnAndOff) {
  // The text "true" and the number 1 switch nothing on: both filter values stay null and both
  // lists stay empty.
  const cp::CustomFilters off = cp::build_custom_filters(parse(R"({"features": {"enableStatusFilter": "true",
      "enableDataFilter": 1, "dataFilters": [{"name": "a", "field": "a"}]}})"));
  EXPECT_TRUE(off.status_filter.is_null());
  EXPECT_TRUE(off.data_filters.is_null());
  EXPECT_TRUE(off.inline_data_filters.empty());
  EXPECT_TRUE(off.overflow_data_filters.empty());

  // A switched-on data filter with no list gives an empty array rather than null.
  const cp::CustomFilters empty = cp::build_custom_filters(parse(R"({"features": {"enableDataFilter": true}})"));
  EXPECT_EQ(empty.data_filters, JsonValue(JsonArray{}));

  const cp::CustomFilters own = cp::build_custom_filters(parse(R"({"features": {"enableDataFilter": true,
      "dataFilters": [{"name": "created_at", "field": "created_at", "display": "dropdown",
                       "dataSource": {"type": "dateRange", "dateFormat": "yyyy-mm-dd"}}]}})"));
  // Defaults are filled in: label from name, html_id as "filter-" plus the name with underscores
  // turned to hyphens (created_at becomes filter-created-at), and a null width. A dateRange source
  // adds filterType, from and to ids, and the picker format Y-m-d taken from yyyy-mm-dd.
  EXPECT_EQ(
      own.data_filters,
      parse(R"([{"name": "created_at", "field": "created_at", "label": "created_at", "html_id": "filter-created-at",
                       "width": null, "display": "dropdown", "dataSource": {"type": "dateRange", "dateFormat": "yyyy-mm-dd"},
                       "filterType": "dateRange", "html_id_from": "filter-created-at-from",
                       "html_id_to": "filter-created-at-to", "flatpickrAltFormat": "Y-m-d"}])"));
  // The sixth key is display: the built filter keeps its keys in a fixed order after name, field,
  // label, html_id and width.
  EXPECT_EQ(keys_of(own.data_filters.as_array()[0])[5], "display");
}

}  // namespace
}  // namespace mivora
