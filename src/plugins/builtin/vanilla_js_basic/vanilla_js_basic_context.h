#pragma once

// The template context of one vanilla-js-basic list page, and the settings objects it
// holds. Pure functions of the payload: the page operation renders "page.html.j2" and
// "page.js.j2" with the result, and tests can look at every key without rendering.

#include <cstdint>
#include <string>
#include <string_view>

#include "json/json_value.h"

namespace mivora::basic_page {

// The whole context, keys in their fixed order: appConfig, page, table_fields, the form,
// list and detail fragments (with detail_lookup_init_js, the start-up calls of the detail
// lookups, after detail_js), status_filter, data_filters, inline_data_filters,
// overflow_data_filters, distributed_lock, detail_lock.
JsonValue build_page_context(const JsonValue& payload, const JsonValue& page);

// Whether the context holds copies of appConfig and the page, or nulls in their places for a
// caller that supplies them already converted (see json_context_to_template_value).
enum class PayloadCopies { Made, LeftOut };
JsonValue build_page_context(const JsonValue& payload, const JsonValue& page, PayloadCopies copies);

// `statusFilter` of the features with its defaults (field "is_active", label "Status",
// the Active/Inactive options); `source` may be of any kind.
JsonValue status_filter_object(const JsonValue& source);

// One element of `dataFilters` as the templates read it: name, label, html_id, width,
// dataSource, display.
JsonValue data_filter_object(const JsonValue& element);

// Filters for the toolbar and for the "More Filters" panel. `budget` is how many filters
// without an explicit display still fit in the toolbar (2, or 1 beside the status filter).
struct FilterPlacement {
  JsonArray inline_filters;
  JsonArray overflow_filters;
};
FilterPlacement place_data_filters(const JsonArray& filters, int budget);

// The record lock settings: resource, keyField, ttl, ownerPrefix, infoMessage.
JsonValue lock_object(const JsonValue& settings, const JsonValue& page, std::string_view primary_key,
                      std::string_view page_id);

// The detail-row lock settings: resource and keyField, empty texts by default.
JsonValue detail_lock_object(const JsonValue& source);

// "{n} second(s)" below a minute, else "{n} minute(s)" in whole minutes.
std::string lock_duration_text(std::uint64_t ttl_seconds);

}  // namespace mivora::basic_page
