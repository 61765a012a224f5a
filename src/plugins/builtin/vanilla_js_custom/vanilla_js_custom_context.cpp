/*
 * Builds everything a list page's templates read. That covers the run's converted values, the
 * form, list, detail, workflow and export fragments, the record locks, the live-sync values and
 * the list filters, all set in a fixed key order. Fragments are written into the run's shared text
 * buffer. The writers whose output needs Bootstrap Icons classes are wrapped so that, after
 * writing, only the text they just appended is converted. build_custom_filters is also called by
 * validation, so the checks see the filters exactly as the page builds them.
 */
#include "plugins/builtin/vanilla_js_custom/vanilla_js_custom_context.h"

#include <optional>
#include <span>
#include <string>
#include <vector>

#include "generators/action_generator.h"
#include "generators/export_dialog.h"
#include "generators/export_scripts.h"
#include "generators/field_reading.h"
#include "generators/list_columns_basic.h"
#include "generators/list_gen_support.h"
#include "generators/markup_style.h"
#include "generators/navigation_generator.h"
#include "generators/table_order.h"
#include "plugins/builtin/shared/page_features.h"
#include "plugins/builtin/shared/page_fragments.h"
#include "plugins/builtin/vanilla_js_custom/icon_classes.h"

namespace mivora::custom_page {

namespace te = template_engine;

namespace {

using custom_icons::convert_icon_classes;

// Field name -> field (the converted page's own), for every field object with a text name; a
// later field of the same name takes the place of the first.
te::Value fields_by_name(const te::Value& page_value, std::span<const JsonValue> fields) {
  // Each payload field is paired with the converted field at the same index, stopping at the
  // shorter of the two lists.
  const std::span<const te::Value> converted = page_value.attr("fields").items();
  std::vector<std::pair<te::Value, te::Value>> entries;
  // A field without a text name is skipped but still advances the index, keeping the pairs
  // aligned. For fields [a, {no name}, b], a maps to converted[0] and b to converted[2].
  for (std::size_t i = 0; i < fields.size() && i < converted.size(); ++i)
    if (const std::string* name = string_member(fields[i], "name"))
      entries.emplace_back(te::Value::from_string_view(*name), converted[i]);
  return te::Value::from_map(std::move(entries));
}

// A fragment writer whose text comes out with Bootstrap Icons classes (convert_icon_classes).
template <typename Write>
auto with_bootstrap_icons(Write write) {
  // `start` records the buffer length before writing, so conversion touches only this fragment and
  // never earlier fragments in the shared buffer. For example, with 120 bytes already in it,
  // conversion begins at offset 120.
  return [write](std::string& out) {
    const std::size_t start = out.size();
    write(out);
    convert_icon_classes(out, start);
  };
}

}  // namespace

CustomFilters build_custom_filters(const JsonValue& page) {
  const JsonValue& features = member_or_null(page, "features");
  CustomFilters out;
  // The status filter is built only when the feature flag is true; otherwise it stays at its
  // default.
  if (true_member(features, "enableStatusFilter"))
    out.status_filter = page_features::status_filter_object(member_or_null(features, "statusFilter"),
                                                            page_features::StatusDisplay::Included);

  JsonArray filters;
  const bool filters_on = true_member(features, "enableDataFilter");
  // Filter definitions are read only when enableDataFilter is true, and unusable definitions are
  // dropped.
  if (filters_on) {
    for (const JsonValue& definition : array_member(features, "dataFilters"))
      if (page_features::is_usable_data_filter(definition))
        filters.push_back(page_features::data_filter_object(definition));
  }

  // Dropdown detection looks only at each filter's own "display" text. A filter that ends up in
  // the dropdown only because the toolbar places ran out does not count.
  out.has_dropdown_filters = text_member_is(out.status_filter, "display", "dropdown");
  for (const JsonValue& filter : filters)
    out.has_dropdown_filters = out.has_dropdown_filters || text_member_is(filter, "display", "dropdown");

  // The toolbar has two places, or one beside a status filter. For example, with a status filter
  // and three filters that have no display of their own, one goes inline and two overflow.
  basic_page::FilterPlacement placed = basic_page::place_data_filters(filters, out.status_filter.is_null() ? 2 : 1);
  out.inline_data_filters = std::move(placed.inline_filters);
  out.overflow_data_filters = std::move(placed.overflow_filters);
  // Placement still runs when filters are off, but over an empty array, and data_filters then
  // stays null.
  if (filters_on) out.data_filters = std::move(filters);
  return out;
}

PageContext build_page_context(BuiltinRun& run, const RunPage& run_page) {
  const JsonValue& payload = run.payload();
  const JsonValue& page = run_page.json;
  const MarkupStyle basic = MarkupStyle::Basic;
  const std::string_view page_id = text_member(page, "pageId");
  const std::string_view primary_key = text_member(page, "primaryKey");
  const std::string_view api_path = text_member(page, "apiPath");
  const std::span<const JsonValue> fields = array_member(page, "fields");
  const JsonValue& features = member_or_null(page, "features");
  const te::Value page_value = run.page_value(run_page);

  const std::vector<const JsonValue*> table_fields = list_table_field_refs(fields);
  const std::optional<JsonValue> readonly_config = page_features::build_readonly_status_config(page);
  // Live sync needs both a `liveSync` member in the payload and the page's enableLiveSync flag set
  // to true.
  const bool has_live_sync = payload.get("liveSync") && true_member(features, "enableLiveSync");

  // The context is built on the run's text buffer, and every fragment below is appended to that
  // same buffer.
  PageContext ctx(run.text_buffer());
  ctx.set("appConfig", run.app_config_value());
  ctx.set("page", page_value);
  ctx.set("table_fields", page_features::table_fields_value(page_value, fields, table_fields));
  ctx.set("fields_map", fields_by_name(page_value, fields));
  ctx.set("navigation", run.navigation_value());
  ctx.set("has_auth", page_features::has_auth(payload));
  ctx.set("permissions", run.permissions_value());
  ctx.set("page_permissions", page_features::page_permissions(payload, page_id));
  page_features::add_form_fragments(ctx, page, table_fields, with_bootstrap_icons([&](std::string& out) {
                                      generate_columns_js_basic(out, table_fields, primary_key,
                                                                text_member(page, "displayField"),
                                                                true_member(features, "duplicateAllowed"),
                                                                readonly_config ? &*readonly_config : nullptr);
                                    }),
                                    {basic, "requestData", 3, "isEditMode", ""});
  // Detail fragments are not wrapped, so they keep the generators' "icon icon-" classes.
  page_features::add_detail_fragments(ctx, basic, page);

  // Placeholders keep the keys in their places when a page has no workflow or export.
  const bool has_workflow = !array_member(page, "workflowActions").empty();
  const bool has_export = page_features::has_export_settings(page);
  // The writer is called only when it is wanted. Otherwise the key still receives empty text, so
  // the key order stays the same.
  auto set_if = [&](std::string_view key, bool wanted, auto write) {
    if (wanted) ctx.set_text(key, with_bootstrap_icons(write));
    else ctx.set_text(key, std::string_view());
  };
  set_if("workflow_modal_html", has_workflow,
         [&](std::string& out) { generate_workflow_modal_html(out, basic, page); });
  set_if("action_js", has_workflow, [&](std::string& out) { generate_workflow_actions_js(out, basic, page); });
  set_if("export_modal_html", has_export, [&](std::string& out) { generate_export_modal_html(out, basic, page); });
  set_if("export_js", has_export, [&](std::string& out) { generate_export_js(out, basic, page); });
  set_if("export_init_js", has_export, [&](std::string& out) { generate_export_init_js(out, basic, page); });

  // The lock settings are built from copies of the page id, primary key and API path.
  page_features::RecordLocks locks =
      page_features::build_record_locks(page, {std::string(page_id), std::string(primary_key), std::string(api_path)});
  ctx.set("distributed_lock", std::move(locks.distributed_lock));
  ctx.set("detail_lock", std::move(locks.detail_lock));
  ctx.set("has_live_sync", has_live_sync);
  // The channel is the appCode, a colon, then the API path. For example, appCode "crm" with
  // apiPath "/orders" gives "crm:/orders". With live sync off, the text is empty.
  ctx.set_text("live_sync_channel", [&](std::string& out) {
    if (!has_live_sync) return;
    out += text_member(member_or_null(payload, "appConfig"), "appCode");
    out += ':';
    out += api_path;
  });

  // The filters are rebuilt from the page here, the same way validation builds them.
  CustomFilters filters = build_custom_filters(page);
  ctx.set("status_filter", std::move(filters.status_filter));
  ctx.set("data_filters", std::move(filters.data_filters));
  ctx.set("has_dropdown_filters", filters.has_dropdown_filters);
  ctx.set("inline_data_filters", std::move(filters.inline_data_filters));
  ctx.set("overflow_data_filters", std::move(filters.overflow_data_filters));
  return ctx;
}

}  // namespace mivora::custom_page
