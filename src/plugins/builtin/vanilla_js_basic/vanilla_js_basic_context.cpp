/*
 * Builds the template context of a vanilla-js-basic page and shapes its data filters.
 * build_page_context sets keys in a fixed order on a PageContext backed by the run's text buffer.
 * That order is: run-converted appConfig and page, the table fields, shared form and detail
 * fragments, the status filter, the filters with their toolbar/overflow split, then the record
 * locks. data_filter_object normalises each filter, and place_data_filters splits the result
 * between the toolbar and the panel.
 */
#include "plugins/builtin/vanilla_js_basic/vanilla_js_basic_context.h"

#include <span>
#include <vector>

#include "generators/list_columns_basic.h"
#include "generators/markup_style.h"
#include "generators/table_order.h"
#include "json/json_members.h"
#include "plugins/builtin/shared/page_features.h"
#include "plugins/builtin/shared/page_fragments.h"

namespace mivora::basic_page {

JsonValue data_filter_object(const JsonValue& element) {
  const std::string_view name = text_member(element, "name");
  JsonObject out;
  out.set("name", name);
  out.set("label", member_or_null(element, "label"));
  out.set("html_id", page_features::filter_html_id(name));
  out.set("width", member_or_null(element, "width"));
  const JsonValue* source = element.get("dataSource");
  // dataSource defaults to an empty object and display to null when it is not text, so templates
  // always find both keys.
  out.set("dataSource", source ? *source : JsonValue(JsonObject{}));
  const JsonValue& display = member_or_null(element, "display");
  out.set("display", display.is_string() ? display : JsonValue());
  return out;
}

FilterPlacement place_data_filters(const JsonArray& filters, int budget) {
  FilterPlacement placed;
  // An explicit "dropdown" or "inline" wins and spends no budget; any other text counts as unset.
  // For example, budget 1 with displays [none, "dropdown", none, "inline"] gives inline [1st, 4th]
  // and overflow [2nd, 3rd].
  for (const JsonValue& filter : filters) {
    const std::string* how = string_member(filter, "display");
    if (how && *how == "dropdown") {
      placed.overflow_filters.push_back(filter);
    } else if (how && *how == "inline") {
      placed.inline_filters.push_back(filter);
    } else if (budget > 0) {
      placed.inline_filters.push_back(filter);
      --budget;
    } else {
      placed.overflow_filters.push_back(filter);
    }
  }
  return placed;
}

PageContext build_page_context(BuiltinRun& run, const RunPage& run_page) {
  const JsonValue& page = run_page.json;
  const std::span<const JsonValue> fields = array_member(page, "fields");
  const std::vector<const JsonValue*> table_fields = list_table_field_refs(fields);
  const std::string_view primary_key = text_member(page, "primaryKey");
  const JsonValue& features = member_or_null(page, "features");
  const MarkupStyle basic = MarkupStyle::Basic;
  // The page is converted once by the run and shared by both "page" and table_fields.
  const template_engine::Value page_value = run.page_value(run_page);

  PageContext ctx(run.text_buffer());
  ctx.set("appConfig", run.app_config_value());
  ctx.set("page", page_value);
  ctx.set("table_fields", page_features::table_fields_value(page_value, fields, table_fields));
  // The callback appends the list column script to the string it is handed, using the page's
  // primary key, displayField and duplicateAllowed flag.
  page_features::add_form_fragments(ctx, page, table_fields,
                                    [&](std::string& out) {
                                      generate_columns_js_basic(out, table_fields, primary_key,
                                                                text_member(page, "displayField"),
                                                                true_member(features, "duplicateAllowed"), nullptr);
                                    },
                                    {basic, "requestData", 3, "isEditMode", ""});
  page_features::add_detail_fragments(ctx, basic, page);

  const bool status_on = true_member(features, "enableStatusFilter");
  // StatusDisplay::Omitted: unlike vanilla-js-auth's, this status filter object carries no
  // display.
  ctx.set("status_filter", status_on ? page_features::status_filter_object(member_or_null(features, "statusFilter"),
                                                                           page_features::StatusDisplay::Omitted)
                                     : JsonValue());

  JsonArray filters;
  const bool filters_on = true_member(features, "enableDataFilter");
  // When filters are off, placement still runs on an empty array, so both split keys are set as
  // empty arrays.
  if (filters_on) {
    for (const JsonValue& element : array_member(features, "dataFilters"))
      filters.push_back(data_filter_object(element));
  }
  // Placement copies from filters before the next line moves them into data_filters; in the other
  // order it would place an empty list.
  FilterPlacement placed = place_data_filters(filters, status_on ? 1 : 2);
  ctx.set("data_filters", filters_on ? JsonValue(std::move(filters)) : JsonValue());
  ctx.set("inline_data_filters", std::move(placed.inline_filters));
  ctx.set("overflow_data_filters", std::move(placed.overflow_filters));

  page_features::RecordLocks locks = page_features::build_record_locks(
      page,
      {std::string(text_member(page, "pageId")), std::string(primary_key), std::string(text_member(page, "apiPath"))});
  ctx.set("distributed_lock", std::move(locks.distributed_lock));
  ctx.set("detail_lock", std::move(locks.detail_lock));
  return ctx;
}

}  // namespace mivora::basic_page
