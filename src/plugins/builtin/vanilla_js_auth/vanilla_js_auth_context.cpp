/*
 * Assembles the template context of a vanilla-js-auth CRUD page from the run and the page JSON. It
 * reads the page's keys once and orders the table fields. It then sets plain values, the shared
 * form and detail fragments with Metronic markup and this plugin's script names, live sync,
 * filters, record locks, and the workflow and export fragments. The fragment texts are written
 * into the run's text buffer that the PageContext is built on.
 */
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
#include "plugins/builtin/shared/page_features.h"
#include "plugins/builtin/shared/page_fragments.h"
#include "plugins/builtin/vanilla_js_auth/vanilla_js_auth_filters.h"

namespace mivora::auth_page {

PageContext build_crud_page_context(BuiltinRun& run, const RunPage& run_page) {
  const JsonValue& payload = run.payload();
  const JsonValue& page = run_page.json;
  const MarkupStyle metronic = MarkupStyle::Metronic;
  const std::string_view page_id = text_member(page, "pageId");
  const std::string_view primary_key = text_member(page, "primaryKey");
  const std::string_view api_path = text_member(page, "apiPath");
  const std::span<const JsonValue> fields = array_member(page, "fields");
  const JsonValue& features = member_or_null(page, "features");
  const bool auth = page_features::has_auth(payload);
  const JsonValue page_permissions = page_features::page_permissions(payload, page_id);
  const template_engine::Value page_value = run.page_value(run_page);

  std::vector<const JsonValue*> table_fields = marked_table_fields(fields);
  // This sorted order feeds the table_fields value, the column mapping and columns_js alike.
  sort_by_table_order(table_fields);
  // The optional readonly config is passed to the column generator as a pointer, or nullptr when
  // it is absent.
  const std::optional<JsonValue> readonly = page_features::build_readonly_status_config(page);

  PageContext ctx(run.text_buffer());
  ctx.set("appConfig", run.app_config_value());
  ctx.set("page", page_value);
  ctx.set("table_fields", page_features::table_fields_value(page_value, fields, table_fields));
  ctx.set("navigation", run.navigation_value());
  ctx.set("permissions", run.permissions_value());
  ctx.set("page_permissions", page_permissions);
  ctx.set("has_auth", auth);
  // The editor is a drawer unless the page asks for a modal dialog (page.html.j2 decides the same).
  const std::string dialog_id =
      text_member_is(page, "editorType", "modal") ? "kt_" + std::string(page_id) + "_modal" : std::string();
  page_features::add_form_fragments(ctx, page, table_fields,
                                    [&](std::string& out) {
                                      // Row permissions reach the columns only when the app has
                                      // auth; otherwise nullptr is passed.
                                      generate_columns_js(
                                          out, metronic, table_fields, primary_key, text_member(page, "displayField"),
                                          auth ? &page_permissions : nullptr, true_member(features, "duplicateAllowed"),
                                          readonly ? &*readonly : nullptr);
                                    },
                                    {metronic, "payload", 4, "isEdit", dialog_id});
  page_features::add_detail_fragments(ctx, metronic, page);

  // Both are required: a `liveSync` member in the payload, whatever its value, and the page's
  // enableLiveSync feature.
  ctx.set("has_live_sync", payload.get("liveSync") != nullptr && true_member(features, "enableLiveSync"));
  ctx.set_text("live_sync_channel", [&](std::string& out) {
    // Example: appCode "INV" and apiPath "/api/orders" give the channel "INV:/api/orders".
    out += text_member(member_or_null(payload, "appConfig"), "appCode");
    out += ':';
    out += api_path;
  });
  // This page never has extra action buttons, so the key is always empty text.
  ctx.set_text("action_buttons_html", std::string_view());

  ListFilters filters = build_list_filters(page);
  ctx.set("status_filter", std::move(filters.status_filter));
  ctx.set("data_filters", std::move(filters.data_filters));
  ctx.set("has_dropdown_filters", filters.has_dropdown_filters);

  page_features::RecordLocks locks =
      page_features::build_record_locks(page, {std::string(page_id), std::string(primary_key), std::string(api_path)});
  ctx.set("distributed_lock", std::move(locks.distributed_lock));
  ctx.set("detail_lock", std::move(locks.detail_lock));

  // The texts are empty when the page asks for no workflow or export.
  const bool workflow = !array_member(page, "workflowActions").empty() || !array_member(page, "fieldStates").empty();
  const bool exports = page_features::has_export_settings(page);
  ctx.set_text("workflow_modal_html", [&](std::string& out) {
    if (workflow) generate_workflow_modal_html(out, metronic, page);
  });
  ctx.set_text("action_js", [&](std::string& out) {
    if (workflow) generate_workflow_actions_js(out, metronic, page);
  });
  ctx.set_text("export_modal_html", [&](std::string& out) {
    if (exports) generate_export_modal_html(out, metronic, page);
  });
  ctx.set_text("export_js", [&](std::string& out) {
    if (exports) generate_export_js(out, metronic, page);
  });
  ctx.set_text("export_init_js", [&](std::string& out) {
    if (exports) generate_export_init_js(out, metronic, page);
  });
  return ctx;
}

}  // namespace mivora::auth_page
