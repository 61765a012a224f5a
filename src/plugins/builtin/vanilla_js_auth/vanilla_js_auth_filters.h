#pragma once

// The list filters of a vanilla-js-auth CRUD page: the status filter and the data filters,
// each shown in the toolbar ("inline") or in the "Filter" menu ("dropdown"). A pure function
// of the page; the record lock comes from the built-in plugins' shared page features.

#include "json/json_value.h"

namespace mivora::auth_page {

// How many data filters without a `display` of their own stay in the toolbar: two, or one
// beside the status filter.
inline constexpr int INLINE_FILTER_BUDGET = 2;

struct ListFilters {
  JsonValue status_filter;  // null unless `features.enableStatusFilter` is true
  JsonValue data_filters;   // null unless `features.enableDataFilter` is true
  bool has_dropdown_filters = false;
};

// The status filter object (with `display`) when the status filter is on; the usable data
// filter definitions (page_features::is_usable_data_filter) in order, each with a `display`:
// its own text, else "inline" while the toolbar budget lasts, then "dropdown"; and whether
// any of them is shown in the "Filter" menu (`display` exactly "dropdown").
ListFilters build_list_filters(const JsonValue& page);

}  // namespace mivora::auth_page
