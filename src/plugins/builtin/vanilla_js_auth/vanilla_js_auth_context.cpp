#include "plugins/builtin/vanilla_js_auth/vanilla_js_auth_context.h"

#include <optional>
#include <string>
#include <vector>

#include "generators/action_generator.h"
#include "generators/export_dialog.h"
#include "generators/export_scripts.h"
#include "generators/field_reading.h"
#include "generators/list_columns_metronic.h"
#include "generators/list_gen_support.h"
#include "generators/markup_style.h"
#include "generators/navigation_generator.h"
#include "generators/table_order.h"
#include "plugins/builtin/shared/page_fragments.h"
#include "plugins/builtin/vanilla_js_auth/vanilla_js_auth_filters.h"

namespace mivora::auth_page {

namespace {


// Only an object with members asks for the export dialogs (`true` or {} does not).
bool has_export_features(const JsonValue& page) {
  const JsonObject* features = member_or_null(page, "exportFeatures").get_object();
  return features && features->size() > 0;
}

}  // namespace

JsonValue build_crud_page_context(const JsonValue& payload, const JsonValue& page, PayloadCopies copies) {
  const MarkupStyle metronic = MarkupStyle::Metronic;
  const std::string page_id = std::string(text_member(page, "pageId"));
  const std::string primary_key = std::string(text_member(page, "primaryKey"));
  const std::string api_path = std::string(text_member(page, "apiPath"));
  const JsonValue& features = member_or_null(page, "features");
  const bool auth = page_features::has_auth(payload);
  const JsonValue* own_permissions = page_features::page_permissions_entry(payload, page_id);
  const JsonValue page_permissions = own_permissions ? *own_permissions : JsonValue(JsonObject{});

  std::vector<JsonValue> table_fields = in_table_fields(array_member(page, "fields"));
  sort_by_table_order(table_fields);
  const std::optional<JsonValue> readonly = page_features::build_readonly_status_config(page);
  std::string columns_js =
      generate_columns_js(metronic, table_fields, primary_key, std::string(text_member(page, "displayField")),
                          auth ? &page_permissions : nullptr, true_member(features, "duplicateAllowed"),
                          readonly ? &*readonly : nullptr);

  JsonObject ctx;
  const bool made = copies == PayloadCopies::Made;
  ctx.set("appConfig", made ? member_or_null(payload, "appConfig") : JsonValue());
  ctx.set("page", made ? page : JsonValue());
  ctx.set("table_fields", JsonArray(table_fields.begin(), table_fields.end()));
  ctx.set("navigation", made ? build_navigation(payload) : JsonValue());
  ctx.set("permissions", made ? page_features::visible_permissions(payload) : JsonValue());
  ctx.set("page_permissions", page_permissions);
  ctx.set("has_auth", auth);
  page_features::add_form_fragments(ctx, page, table_fields, std::move(columns_js), {metronic, "payload", 4, "isEdit"});

  page_features::DetailTexts details = page_features::detail_texts(metronic, page);
  ctx.set("detail_sections_html", std::move(details.sections_html));
  ctx.set("detail_js", std::move(details.scripts_js));
  ctx.set("detail_lookup_init_js", std::move(details.lookup_init_js));

  ctx.set("has_live_sync", payload.get("liveSync") != nullptr && true_member(features, "enableLiveSync"));
  ctx.set("live_sync_channel", std::string(text_member(member_or_null(payload, "appConfig"), "appCode")) + ":" + api_path);
  ctx.set("action_buttons_html", "");

  ListFilters filters = build_list_filters(page);
  ctx.set("status_filter", std::move(filters.status_filter));
  ctx.set("data_filters", std::move(filters.data_filters));
  ctx.set("has_dropdown_filters", filters.has_dropdown_filters);

  page_features::RecordLocks locks = page_features::build_record_locks(page, {page_id, primary_key, api_path});
  ctx.set("distributed_lock", std::move(locks.distributed_lock));
  ctx.set("detail_lock", std::move(locks.detail_lock));

  const bool workflow = !array_member(page, "workflowActions").empty() || !array_member(page, "fieldStates").empty();
  ctx.set("workflow_modal_html", workflow ? generate_workflow_modal_html(metronic, page) : std::string());
  ctx.set("action_js", workflow ? generate_workflow_actions_js(metronic, page) : std::string());

  const bool exports = has_export_features(page);
  ctx.set("export_modal_html", exports ? generate_export_modal_html(metronic, page) : std::string());
  ctx.set("export_js", exports ? generate_export_js(metronic, page) : std::string());
  ctx.set("export_init_js", exports ? generate_export_init_js(metronic, page) : std::string());
  return ctx;
}

}  // namespace mivora::auth_page
