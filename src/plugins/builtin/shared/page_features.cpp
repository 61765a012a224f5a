/*
 * Builds, from payload JSON, the values the built-in list pages share: page lookup, API key,
 * permissions, record locks, the status filter, read-only statuses and data filter objects.
 * Members are read through member_or_null and the typed readers, so an absent or ill-typed member
 * yields a default rather than an error. build_record_locks runs lock_object, which uses
 * lock_ttl_seconds and lock_duration_text; data_filter_object names controls by filter_html_id,
 * and check_filter_ids checks the resulting objects against one another and against the ids a page
 * reserves.
 */
#include "plugins/builtin/shared/page_features.h"

#include <algorithm>
#include <map>

#include <fmt/format.h>

#include "core/text_case.h"
#include "core/text_replace.h"
#include "generators/field_reading.h"
#include "generators/list_gen_support.h"

namespace mivora::page_features {

const JsonValue* find_page_by_id(std::span<const JsonValue> pages, std::string_view page_id) {
  for (const JsonValue& page : pages) {
    // A pageId that is not text gives a null pointer here, so that page is passed over.
    const std::string* id = string_member(page, "pageId");
    if (id && *id == page_id) return &page;
  }
  return nullptr;
}

std::string resolve_api_key(const JsonValue& payload) {
  const std::string* own = string_member(member_or_null(payload, "appConfig"), "apiKey");
  // An empty appConfig.apiKey does not count: with appConfig.apiKey "" and liveSync.apiKey "k" the
  // result is "k".
  if (own && !own->empty()) return *own;
  return std::string(text_member(member_or_null(payload, "liveSync"), "apiKey"));
}

bool has_auth(const JsonValue& payload) { return has_member(payload, "auth"); }

const JsonValue& visible_permissions(const JsonValue& payload) {
  // A function-local static, built once, so the reference returned stays valid after the call.
  static const JsonValue none = JsonObject{};
  // Without auth, a permissions member is ignored even when the payload has one.
  const JsonValue* permissions = has_auth(payload) ? payload.get("permissions") : nullptr;
  return permissions ? *permissions : none;
}

JsonValue page_permissions(const JsonValue& payload, std::string_view page_id) {
  const JsonValue* own = visible_permissions(payload).get(page_id);
  // The entry is copied because the result is returned by value.
  return own ? *own : JsonValue(JsonObject{});
}

bool has_export_settings(const JsonValue& page) {
  const JsonObject* settings = member_or_null(page, "exportFeatures").get_object();
  return settings && !settings->empty();
}

std::uint64_t lock_ttl_seconds(const JsonValue& settings) {
  const JsonValue& ttl = member_or_null(settings, "ttl");
  // Examples: ttl 600 gives 600; ttl -5 or "600" gives DEFAULT_LOCK_TTL, 300.
  if (ttl.is_unsigned()) return ttl.as_unsigned();
  // The reader keeps only negative integers as signed; a non-negative one built in code
  // counts all the same.
  if (ttl.is_signed() && ttl.as_signed() >= 0) return static_cast<std::uint64_t>(ttl.as_signed());
  return DEFAULT_LOCK_TTL;
}

std::string lock_duration_text(std::uint64_t ttl) {
  // Singular below 2: 0 gives "0 second", 1 "1 second", 45 "45 seconds".
  if (ttl < 60) return fmt::format("{} second{}", ttl, ttl >= 2 ? "s" : "");
  // Minutes are rounded down: 90 gives "1 minute", 119 "1 minute", 150 "2 minutes"; the plural
  // starts at 120 seconds.
  return fmt::format("{} minute{}", ttl / 60, ttl >= 120 ? "s" : "");
}

JsonValue lock_object(const JsonValue& settings, const LockPage& page) {
  const std::uint64_t ttl = lock_ttl_seconds(settings);
  std::string info = std::string(text_member(settings, "infoMessage"));
  // Example: "Locked for {ttl}" with ttl 300 becomes "Locked for 5 minutes"; an empty message
  // stays empty.
  if (!info.empty()) info = replace_all(info, "{ttl}", lock_duration_text(ttl));

  JsonObject out;
  out.set("resource", std::string(text_member(settings, "resource", page.api_path)));
  out.set("keyField", std::string(text_member(settings, "keyField", page.primary_key)));
  out.set("ttl", ttl);
  out.set("ownerPrefix", std::string(text_member(settings, "ownerPrefix", page.page_id)));
  out.set("infoMessage", std::move(info));
  return out;
}

JsonValue detail_lock_object(const JsonValue& detail_lock) {
  JsonObject out;
  out.set("resource", std::string(text_member(detail_lock, "resource")));
  out.set("keyField", std::string(text_member(detail_lock, "keyField")));
  return out;
}

RecordLocks build_record_locks(const JsonValue& page, const LockPage& keys) {
  RecordLocks locks;
  const JsonValue& features = member_or_null(page, "features");
  // Unless the switch is the boolean true, both lock values stay JSON null.
  if (!true_member(features, "enableDistributedLock")) return locks;
  const JsonValue& settings = member_or_null(features, "distributedLock");
  locks.distributed_lock = lock_object(settings, keys);
  // The detail lock needs both the detailLock member and a non-empty details array.
  if (has_member(settings, "detailLock") && !array_member(page, "details").empty())
    locks.detail_lock = detail_lock_object(member_or_null(settings, "detailLock"));
  return locks;
}

JsonValue status_filter_object(const JsonValue& source, StatusDisplay display) {
  JsonObject out;
  out.set("field", std::string(text_member(source, "field", "is_active")));
  out.set("label", std::string(text_member(source, "label", "Status")));
  out.set("width", member_or_null(source, "width"));
  // With StatusDisplay::Omitted the object has no display member at all.
  if (display == StatusDisplay::Included) out.set("display", std::string(text_member(source, "display", "inline")));
  out.set("options", member_or(source, "options",
                               JsonArray{JsonObject{{"value", "true"}, {"text", "Active"}},
                                         JsonObject{{"value", "false"}, {"text", "Inactive"}}}));
  return out;
}

std::optional<JsonValue> build_readonly_status_config(const JsonValue& page) {
  // Pages without workflow actions get no config, and fieldStates is not read.
  if (array_member(page, "workflowActions").empty()) return std::nullopt;
  const std::string status_field = std::string(text_member(member_or_null(page, "workflow"), "statusField", "status"));

  std::vector<std::string> statuses;
  for (const JsonValue& state : array_member(page, "fieldStates")) {
    const std::string* kind = string_member(state, "state");
    const JsonValue& when = member_or_null(state, "when");
    // Only entries whose state is exactly "readonly" and whose when is an object contribute.
    if (!kind || *kind != "readonly" || !when.is_object()) continue;
    // Non-text entries under the status field are skipped.
    for (const JsonValue& status : array_member(when, status_field))
      if (const std::string* text = status.get_string()) statuses.push_back(*text);
  }
  // std::string orders by unsigned byte value, so upper case sorts before lower case.
  std::sort(statuses.begin(), statuses.end());
  // unique drops only adjacent repeats, which is why the sort comes first: ["b", "A", "b"] becomes
  // ["A", "b"].
  statuses.erase(std::unique(statuses.begin(), statuses.end()), statuses.end());

  JsonObject config;
  config.set("status_field", status_field);
  config.set("readonly_statuses", JsonArray(statuses.begin(), statuses.end()));
  return JsonValue(std::move(config));
}

std::string filter_html_id(std::string_view name) { return "filter-" + snake_to_kebab(name); }

bool is_usable_data_filter(const JsonValue& definition) {
  return string_member(definition, "name") && string_member(definition, "field");
}

JsonValue data_filter_object(const JsonValue& definition, std::optional<std::string_view> placed_display) {
  const std::string name = std::string(text_member(definition, "name"));
  const std::string html_id = filter_html_id(name);
  const JsonValue& source = member_or_null(definition, "dataSource");
  const std::string* source_type = string_member(source, "type");
  // Any other type, or none, falls to "select": "datetime" gives "select".
  const std::string type =
      source_type && (*source_type == "date" || *source_type == "dateRange" || *source_type == "monthYear")
          ? *source_type
          : std::string("select");

  JsonObject out;
  out.set("name", name);
  out.set("field", std::string(text_member(definition, "field")));
  out.set("label", std::string(text_member(definition, "label", name)));
  out.set("html_id", html_id);
  out.set("width", member_or_null(definition, "width"));
  // Without a placed display, the filter's own display goes right after width, and a non-text
  // value becomes null.
  if (!placed_display) {
    const JsonValue& own = member_or_null(definition, "display");
    out.set("display", own.is_string() ? own : JsonValue());
  }
  out.set("dataSource", member_or(definition, "dataSource", JsonObject{}));
  out.set("filterType", type);
  if (type == "monthYear") {
    // Example: name "order_date" with type monthYear gives "filter-order-date-month" and
    // "filter-order-date-year".
    out.set("html_id_month", html_id + "-month");
    out.set("html_id_year", html_id + "-year");
  } else if (type == "dateRange") {
    out.set("html_id_from", html_id + "-from");
    out.set("html_id_to", html_id + "-to");
  }
  if (type == "date" || type == "dateRange") {
    const std::string* format = string_member(source, "dateFormat");
    // Only the exact text "yyyy-mm-dd" selects "Y-m-d"; any other or missing format gives "d/m/Y".
    out.set("flatpickrAltFormat", format && *format == "yyyy-mm-dd" ? "Y-m-d" : "d/m/Y");
  }
  // A placed display is set last, after the kind-specific members.
  if (placed_display) out.set("display", std::string(*placed_display));
  return out;
}

void check_filter_ids(std::span<const JsonValue> filters, std::span<const std::string_view> reserved_ids,
                      std::string_view page_label, std::vector<std::string>& errors) {
  // The views point into the filters' own strings, which outlive the call.
  std::map<std::string_view, std::string_view> seen;  // element id -> the first filter's name
  for (const JsonValue& filter : filters) {
    const std::string* name_text = string_member(filter, "name");
    const std::string* id_text = string_member(filter, "html_id");
    // A missing name or html_id becomes an empty view rather than being skipped.
    const std::string_view name = name_text ? std::string_view(*name_text) : std::string_view();
    const std::string_view html_id = id_text ? std::string_view(*id_text) : std::string_view();
    // The page script names a variable and a change handler after each filter.
    if (!is_identifier_name(name)) {
      errors.push_back(fmt::format(
          "dataFilters name '{}' of page '{}' must be letters, digits and underscores, not starting with a digit", name,
          page_label));
      // After a bad name the filter is not checked further, so each filter yields at most one
      // message.
      continue;
    }
    if (std::find(reserved_ids.begin(), reserved_ids.end(), html_id) != reserved_ids.end()) {
      errors.push_back(
          fmt::format("dataFilters name '{}' of page '{}' gives the element id '{}', which the page already uses", name,
                      page_label, html_id));
      // Reserved ids are not entered in seen, so later filters with the same id get the
      // reserved-id message again rather than a duplicate message.
      continue;
    }
    // emplace keeps the first filter's name: two filters named "region" both give "filter-region",
    // and the second is reported alongside the first; a third is also reported against the first.
    auto [it, inserted] = seen.emplace(html_id, name);
    if (!inserted) {
      errors.push_back(fmt::format("dataFilters names '{}' and '{}' of page '{}' give the same element id '{}'",
                                   it->second, name, page_label, html_id));
    }
  }
}

}  // namespace mivora::page_features
