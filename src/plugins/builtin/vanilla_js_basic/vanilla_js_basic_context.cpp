#include "plugins/builtin/vanilla_js_basic/vanilla_js_basic_context.h"

#include <span>
#include <vector>

#include "generators/checkbox_scripts.h"
#include "generators/column_mapping.h"
#include "generators/default_values.h"
#include "generators/detail_lookup.h"
#include "generators/detail_script.h"
#include "generators/detail_section.h"
#include "generators/field_reading.h"
#include "generators/form_layout.h"
#include "generators/form_scripts.h"
#include "generators/idgen_scripts.h"
#include "generators/list_columns_basic.h"
#include "generators/list_gen_support.h"
#include "generators/markup_style.h"
#include "generators/select2_flatpickr.h"
#include "generators/table_order.h"
#include "generators/text_case_numeric.h"
#include "plugins/builtin/shared/page_features.h"

namespace mivora::basic_page {

namespace {

using form_support::member_is_true;
using form_support::member_of;
using listgen::list_member;
using listgen::text_or;

JsonArray copy_of(std::span<const JsonValue> values) { return JsonArray(values.begin(), values.end()); }

}  // namespace

JsonValue data_filter_object(const JsonValue& element) {
  const std::string name = text_or(element, "name", "");
  JsonObject out;
  out.set("name", name);
  out.set("label", member_of(element, "label"));
  out.set("html_id", page_features::filter_html_id(name));
  out.set("width", member_of(element, "width"));
  const JsonValue* source = element.get("dataSource");
  out.set("dataSource", source ? *source : JsonValue(JsonObject{}));
  const JsonValue& display = member_of(element, "display");
  out.set("display", display.is_string() ? display : JsonValue());
  return out;
}

FilterPlacement place_data_filters(const JsonArray& filters, int budget) {
  FilterPlacement placed;
  for (const JsonValue& filter : filters) {
    const std::string* how = listgen::text_member(filter, "display");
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

JsonValue build_page_context(const JsonValue& payload, const JsonValue& page) {
  return build_page_context(payload, page, PayloadCopies::Made);
}

JsonValue build_page_context(const JsonValue& payload, const JsonValue& page, PayloadCopies copies) {
  const std::span<const JsonValue> fields = list_member(page, "fields");
  const std::vector<JsonValue> table_fields = list_table_fields(fields);
  const std::string primary_key = text_or(page, "primaryKey", "");
  const std::string display_field = text_or(page, "displayField", "");
  const std::string page_id = text_or(page, "pageId", "");
  const JsonValue& features = member_of(page, "features");
  const bool horizontal = text_or(features, "fieldLayout", "") == "horizontal";
  const bool duplicate_allowed = member_is_true(features, "duplicateAllowed");
  const bool reserve = has_idgen_reserve_field(fields);
  const MarkupStyle basic = MarkupStyle::Basic;

  JsonObject ctx;
  const bool made = copies == PayloadCopies::Made;
  ctx.set("appConfig", made ? member_of(payload, "appConfig") : JsonValue());
  ctx.set("page", made ? page : JsonValue());
  ctx.set("table_fields", copy_of(table_fields));
  ctx.set("form_fields_html", generate_form_fields_html(basic, page, horizontal));
  ctx.set("validation_js", generate_validation_js(fields));
  ctx.set("save_fields_js", generate_save_fields_js(fields, "requestData"));
  ctx.set("load_fields_js", generate_load_fields_js(fields, primary_key));
  ctx.set("default_values_js", generate_default_values_js(fields));
  ctx.set("idgen_defaults_js", generate_idgen_defaults_js(fields));
  ctx.set("idgen_reserve_state_js", reserve ? std::string(IDGEN_RESERVE_STATE_JS) : std::string());
  ctx.set("idgen_reserve_cancel_js", generate_idgen_reserve_cancel_js(fields));
  ctx.set("idgen_reserve_confirm_js", generate_idgen_reserve_confirm_js(fields, 3, "isEditMode"));
  ctx.set("idgen_reserve_helpers_js", reserve ? std::string(IDGEN_RESERVE_HELPERS_JS) : std::string());
  ctx.set("checkbox_handlers_js", generate_checkbox_handlers_js(fields, "basic"));
  ctx.set("checkbox_bindings_js", generate_checkbox_bindings_js(fields));
  ctx.set("column_mapping_js", format_column_mapping(basic, table_fields));
  ctx.set("columns_js",
          generate_columns_js_basic(table_fields, primary_key, display_field, duplicate_allowed, nullptr));
  ctx.set("duplicate_fields_js", generate_duplicate_fields_js(fields));
  ctx.set("select2_init_js", generate_select2_init_js(fields));
  ctx.set("flatpickr_init_js", generate_flatpickr_init_js(fields));
  ctx.set("text_case_init_js", generate_text_case_init_js(fields));
  ctx.set("numeric_init_js", generate_numeric_init_js(fields));

  std::vector<std::string> sections;
  std::vector<std::string> scripts;
  // The detail scripts only define the loaders of their preloaded lookup columns; the page
  // calls them once at start-up, else those selects never get their options.
  std::vector<std::string> lookup_inits;
  for (const JsonValue& detail : list_member(page, "details")) {
    sections.push_back(generate_detail_section_html(basic, detail));
    scripts.push_back(generate_detail_js(basic, detail));
    std::string lookup_init = generate_detail_lookup_init_js(detail);
    if (!lookup_init.empty()) lookup_inits.push_back(std::move(lookup_init));
  }
  ctx.set("detail_sections_html", listgen::join(sections, "\n"));
  ctx.set("detail_js", listgen::join(scripts, "\n"));
  ctx.set("detail_lookup_init_js", listgen::join(lookup_inits, "\n"));

  const bool status_on = member_is_true(features, "enableStatusFilter");
  ctx.set("status_filter", status_on ? page_features::status_filter_object(member_of(features, "statusFilter"),
                                                                          page_features::StatusDisplay::Omitted)
                                     : JsonValue());

  JsonArray filters;
  const bool filters_on = member_is_true(features, "enableDataFilter");
  if (filters_on) {
    for (const JsonValue& element : list_member(features, "dataFilters"))
      filters.push_back(data_filter_object(element));
  }
  FilterPlacement placed = place_data_filters(filters, status_on ? 1 : 2);
  ctx.set("data_filters", filters_on ? JsonValue(std::move(filters)) : JsonValue());
  ctx.set("inline_data_filters", std::move(placed.inline_filters));
  ctx.set("overflow_data_filters", std::move(placed.overflow_filters));

  page_features::RecordLocks locks =
      page_features::build_record_locks(page, {page_id, primary_key, text_or(page, "apiPath", "")});
  ctx.set("distributed_lock", std::move(locks.distributed_lock));
  ctx.set("detail_lock", std::move(locks.detail_lock));
  return ctx;
}

}  // namespace mivora::basic_page
