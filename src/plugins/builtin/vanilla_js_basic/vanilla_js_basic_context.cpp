#include "plugins/builtin/vanilla_js_basic/vanilla_js_basic_context.h"

#include <span>
#include <vector>

#include <fmt/format.h>

#include "generators/checkbox_scripts.h"
#include "generators/column_mapping.h"
#include "generators/default_values.h"
#include "generators/detail_lookup.h"
#include "generators/detail_script.h"
#include "generators/detail_section.h"
#include "generators/form_layout.h"
#include "generators/form_scripts.h"
#include "generators/idgen_scripts.h"
#include "generators/list_columns_basic.h"
#include "generators/markup_style.h"
#include "generators/select2_flatpickr.h"
#include "generators/table_order.h"
#include "generators/text_case_numeric.h"

namespace mivora::basic_page {

namespace {

constexpr std::uint64_t DEFAULT_LOCK_TTL = 300;

// The member of an object, or null (absent member, or not an object).
const JsonValue& member(const JsonValue& object, std::string_view key) {
  const JsonValue* v = object.get(key);
  return v ? *v : json_null();
}

bool has(const JsonValue& object, std::string_view key) { return object.get(key) != nullptr; }

std::string text_or(const JsonValue& object, std::string_view key, std::string_view fallback) {
  const std::string* s = member(object, key).get_string();
  return s ? *s : std::string(fallback);
}

// The page switches count as on only when they are the JSON boolean true: the text "true"
// or the number 1 are payload mistakes, and guessing would hide them.
bool is_true(const JsonValue& object, std::string_view key) {
  const JsonValue& v = member(object, key);
  return v.is_bool() && v.as_bool();
}

std::span<const JsonValue> array_span(const JsonValue& v) {
  const JsonArray* a = v.get_array();
  return a ? std::span<const JsonValue>(*a) : std::span<const JsonValue>();
}

std::string join_lines(const std::vector<std::string>& parts) {
  std::string out;
  for (std::size_t i = 0; i < parts.size(); ++i) {
    if (i > 0) out += '\n';
    out += parts[i];
  }
  return out;
}

std::string replace_all(std::string text, std::string_view from, std::string_view to) {
  std::size_t pos = 0;
  while ((pos = text.find(from, pos)) != std::string::npos) {
    text.replace(pos, from.size(), to);
    pos += to.size();
  }
  return text;
}

// A non-negative whole JSON number; fractions, exponents, negatives and texts give nothing.
bool whole_seconds(const JsonValue& v, std::uint64_t* out) {
  if (v.is_unsigned()) {
    *out = v.as_unsigned();
    return true;
  }
  if (v.is_signed() && v.as_signed() >= 0) {
    *out = static_cast<std::uint64_t>(v.as_signed());
    return true;
  }
  return false;
}

JsonArray copy_of(std::span<const JsonValue> values) { return JsonArray(values.begin(), values.end()); }

}  // namespace

JsonValue status_filter_object(const JsonValue& source) {
  JsonObject out;
  out.set("field", text_or(source, "field", "is_active"));
  out.set("label", text_or(source, "label", "Status"));
  out.set("width", member(source, "width"));
  if (has(source, "options")) {
    out.set("options", member(source, "options"));
  } else {
    out.set("options", JsonArray{JsonObject{{"value", "true"}, {"text", "Active"}},
                                 JsonObject{{"value", "false"}, {"text", "Inactive"}}});
  }
  return out;
}

JsonValue data_filter_object(const JsonValue& element) {
  const std::string name = text_or(element, "name", "");
  std::string kebab = name;
  for (char& c : kebab)
    if (c == '_') c = '-';
  JsonObject out;
  out.set("name", name);
  out.set("label", member(element, "label"));
  out.set("html_id", "filter-" + kebab);
  out.set("width", member(element, "width"));
  out.set("dataSource", has(element, "dataSource") ? member(element, "dataSource") : JsonValue(JsonObject{}));
  const JsonValue& display = member(element, "display");
  out.set("display", display.is_string() ? display : JsonValue());
  return out;
}

FilterPlacement place_data_filters(const JsonArray& filters, int budget) {
  FilterPlacement placed;
  for (const JsonValue& filter : filters) {
    const JsonValue& display = member(filter, "display");
    const std::string* how = display.get_string();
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

std::string lock_duration_text(std::uint64_t ttl) {
  if (ttl < 60) return fmt::format("{} second{}", ttl, ttl >= 2 ? "s" : "");
  return fmt::format("{} minute{}", ttl / 60, ttl >= 120 ? "s" : "");
}

JsonValue lock_object(const JsonValue& settings, const JsonValue& page, std::string_view primary_key,
                      std::string_view page_id) {
  std::string resource = text_or(settings, "resource", text_or(page, "apiPath", ""));
  std::uint64_t ttl = DEFAULT_LOCK_TTL;
  if (!whole_seconds(member(settings, "ttl"), &ttl)) ttl = DEFAULT_LOCK_TTL;

  std::string info = text_or(settings, "infoMessage", "");
  if (!info.empty()) info = replace_all(std::move(info), "{ttl}", lock_duration_text(ttl));

  JsonObject out;
  out.set("resource", std::move(resource));
  out.set("keyField", text_or(settings, "keyField", primary_key));
  out.set("ttl", ttl);
  out.set("ownerPrefix", text_or(settings, "ownerPrefix", page_id));
  out.set("infoMessage", std::move(info));
  return out;
}

JsonValue detail_lock_object(const JsonValue& source) {
  JsonObject out;
  out.set("resource", text_or(source, "resource", ""));
  out.set("keyField", text_or(source, "keyField", ""));
  return out;
}

JsonValue build_page_context(const JsonValue& payload, const JsonValue& page) {
  return build_page_context(payload, page, PayloadCopies::Made);
}

JsonValue build_page_context(const JsonValue& payload, const JsonValue& page, PayloadCopies copies) {
  const std::span<const JsonValue> fields = array_span(member(page, "fields"));
  const std::vector<JsonValue> table_fields = list_table_fields(fields);
  const std::string primary_key = text_or(page, "primaryKey", "");
  const std::string display_field = text_or(page, "displayField", "");
  const std::string page_id = text_or(page, "pageId", "");
  const JsonValue& features = member(page, "features");
  const bool horizontal = text_or(features, "fieldLayout", "") == "horizontal";
  const bool duplicate_allowed = is_true(features, "duplicateAllowed");
  const bool reserve = has_idgen_reserve_field(fields);
  const MarkupStyle basic = MarkupStyle::Basic;

  JsonObject ctx;
  const bool made = copies == PayloadCopies::Made;
  ctx.set("appConfig", made ? member(payload, "appConfig") : JsonValue());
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
  for (const JsonValue& detail : array_span(member(page, "details"))) {
    sections.push_back(generate_detail_section_html(basic, detail));
    scripts.push_back(generate_detail_js(basic, detail));
    std::string lookup_init = generate_detail_lookup_init_js(detail);
    if (!lookup_init.empty()) lookup_inits.push_back(std::move(lookup_init));
  }
  ctx.set("detail_sections_html", join_lines(sections));
  ctx.set("detail_js", join_lines(scripts));
  ctx.set("detail_lookup_init_js", join_lines(lookup_inits));

  const bool status_on = is_true(features, "enableStatusFilter");
  ctx.set("status_filter", status_on ? status_filter_object(member(features, "statusFilter")) : JsonValue());

  JsonArray filters;
  const bool filters_on = is_true(features, "enableDataFilter");
  if (filters_on) {
    for (const JsonValue& element : array_span(member(features, "dataFilters")))
      filters.push_back(data_filter_object(element));
  }
  FilterPlacement placed = place_data_filters(filters, status_on ? 1 : 2);
  ctx.set("data_filters", filters_on ? JsonValue(std::move(filters)) : JsonValue());
  ctx.set("inline_data_filters", std::move(placed.inline_filters));
  ctx.set("overflow_data_filters", std::move(placed.overflow_filters));

  JsonValue distributed_lock;
  JsonValue detail_lock;
  if (is_true(features, "enableDistributedLock")) {
    const JsonValue& settings = has(features, "distributedLock") ? member(features, "distributedLock")
                                                                 : JsonValue(JsonObject{});
    distributed_lock = lock_object(settings, page, primary_key, page_id);
    if (has(settings, "detailLock") && !array_span(member(page, "details")).empty())
      detail_lock = detail_lock_object(member(settings, "detailLock"));
  }
  ctx.set("distributed_lock", std::move(distributed_lock));
  ctx.set("detail_lock", std::move(detail_lock));
  return ctx;
}

}  // namespace mivora::basic_page
