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

namespace {

using custom_icons::convert_icon_classes;

bool display_is_dropdown(const JsonValue& filter) {
  const std::string* display = string_member(filter, "display");
  return display && *display == "dropdown";
}

// Field name -> field, for every field object with a text name; a later field of the same
// name takes the place of the first.
JsonObject fields_by_name(std::span<const JsonValue> fields) {
  JsonObject map;
  for (const JsonValue& field : fields)
    if (const std::string* name = string_member(field, "name")) map.set(*name, field);
  return map;
}

// `exportFeatures` asks for export only as an object with settings in it.
bool has_export_settings(const JsonValue& page) {
  const JsonValue& settings = member_or_null(page, "exportFeatures");
  return settings.is_object() && !settings.as_object().empty();
}

}  // namespace

CustomFilters build_custom_filters(const JsonValue& page) {
  const JsonValue& features = member_or_null(page, "features");
  CustomFilters out;
  if (true_member(features, "enableStatusFilter"))
    out.status_filter = page_features::status_filter_object(member_or_null(features, "statusFilter"),
                                                            page_features::StatusDisplay::Included);

  JsonArray filters;
  const bool filters_on = true_member(features, "enableDataFilter");
  if (filters_on) {
    for (const JsonValue& definition : array_member(features, "dataFilters"))
      if (page_features::is_usable_data_filter(definition))
        filters.push_back(page_features::data_filter_object(definition));
  }

  out.has_dropdown_filters = display_is_dropdown(out.status_filter);
  for (const JsonValue& filter : filters) out.has_dropdown_filters = out.has_dropdown_filters || display_is_dropdown(filter);

  basic_page::FilterPlacement placed = basic_page::place_data_filters(filters, out.status_filter.is_null() ? 2 : 1);
  out.inline_data_filters = std::move(placed.inline_filters);
  out.overflow_data_filters = std::move(placed.overflow_filters);
  if (filters_on) out.data_filters = std::move(filters);
  return out;
}

JsonValue build_page_context(const JsonValue& payload, const JsonValue& page, PayloadCopies copies) {
  const MarkupStyle basic = MarkupStyle::Basic;
  const bool has_auth = page_features::has_auth(payload);
  const JsonValue& app_config = member_or_null(payload, "appConfig");
  const std::string page_id = std::string(text_member(page, "pageId"));
  const std::string primary_key = std::string(text_member(page, "primaryKey"));
  const std::string display_field = std::string(text_member(page, "displayField"));
  const std::string api_path = std::string(text_member(page, "apiPath"));
  const std::string app_code = std::string(text_member(app_config, "appCode"));
  const std::span<const JsonValue> fields = array_member(page, "fields");
  const JsonValue& features = member_or_null(page, "features");
  const bool duplicate_allowed = true_member(features, "duplicateAllowed");

  const std::vector<JsonValue> table_fields = list_table_fields(fields);
  const std::optional<JsonValue> readonly_config = page_features::build_readonly_status_config(page);
  const bool has_live_sync = payload.get("liveSync") && true_member(features, "enableLiveSync");

  const JsonValue* page_permissions = page_features::page_permissions_entry(payload, page_id);

  JsonObject ctx;
  const bool made = copies == PayloadCopies::Made;
  ctx.set("appConfig", made ? app_config : JsonValue());
  ctx.set("page", made ? page : JsonValue());
  ctx.set("table_fields", JsonArray(table_fields.begin(), table_fields.end()));
  ctx.set("fields_map", fields_by_name(fields));
  ctx.set("navigation", made ? build_navigation(payload) : JsonValue());
  ctx.set("has_auth", has_auth);
  ctx.set("permissions", page_features::visible_permissions(payload));
  ctx.set("page_permissions", page_permissions ? *page_permissions : JsonValue(JsonObject{}));
  page_features::add_form_fragments(
      ctx, page, table_fields,
      convert_icon_classes(generate_columns_js_basic(table_fields, primary_key, display_field, duplicate_allowed,
                                                     readonly_config ? &*readonly_config : nullptr)),
      {basic, "requestData", 3, "isEditMode"});
  page_features::DetailTexts details = page_features::detail_texts(basic, page);
  ctx.set("detail_sections_html", std::move(details.sections_html));
  ctx.set("detail_js", std::move(details.scripts_js));
  ctx.set("detail_lookup_init_js", std::move(details.lookup_init_js));

  const bool has_workflow = !array_member(page, "workflowActions").empty();
  ctx.set("workflow_modal_html", has_workflow ? convert_icon_classes(generate_workflow_modal_html(basic, page)) : "");
  ctx.set("action_js", has_workflow ? convert_icon_classes(generate_workflow_actions_js(basic, page)) : "");

  const bool has_export = has_export_settings(page);
  ctx.set("export_modal_html", has_export ? convert_icon_classes(generate_export_modal_html(basic, page)) : "");
  ctx.set("export_js", has_export ? convert_icon_classes(generate_export_js(basic, page)) : "");
  ctx.set("export_init_js", has_export ? convert_icon_classes(generate_export_init_js(basic, page)) : "");

  page_features::RecordLocks locks = page_features::build_record_locks(page, {page_id, primary_key, api_path});
  ctx.set("distributed_lock", std::move(locks.distributed_lock));
  ctx.set("detail_lock", std::move(locks.detail_lock));
  ctx.set("has_live_sync", has_live_sync);
  ctx.set("live_sync_channel", has_live_sync ? app_code + ":" + api_path : std::string());

  CustomFilters filters = build_custom_filters(page);
  ctx.set("status_filter", std::move(filters.status_filter));
  ctx.set("data_filters", std::move(filters.data_filters));
  ctx.set("has_dropdown_filters", filters.has_dropdown_filters);
  ctx.set("inline_data_filters", std::move(filters.inline_data_filters));
  ctx.set("overflow_data_filters", std::move(filters.overflow_data_filters));
  return ctx;
}

}  // namespace mivora::custom_page
