#pragma once

// The template context of one vanilla-js-basic list page and its list filters (the status
// filter and the record locks come from the built-in plugins' shared page features). Pure
// functions of the payload: the page operation renders "page.html.j2" and "page.js.j2" with
// the result, and tests can look at every key without rendering.

#include "json/json_value.h"
#include "plugins/builtin/builtin_run.h"
#include "plugins/builtin/shared/page_context.h"
#include "plugins/builtin/shared/page_features.h"

namespace mivora::basic_page {

// The whole context, keys in their fixed order: appConfig, page, table_fields, the form,
// list and detail fragments (with detail_lookup_init_js, the start-up calls of the detail
// lookups, after detail_js), status_filter, data_filters, inline_data_filters,
// overflow_data_filters, distributed_lock, detail_lock. appConfig and the page are the run's
// converted values, and so are the table fields.
PageContext build_page_context(BuiltinRun& run, const RunPage& page);

// One element of `dataFilters` as this plugin's templates read it: name, label (copied, null
// when absent), html_id, width, dataSource, display (its text, else null). Unlike the other
// plugins' filters, every element makes one, whatever its shape.
JsonValue data_filter_object(const JsonValue& element);

// Filters for the toolbar and for the "More Filters" panel. `budget` is how many filters
// without an explicit display still fit in the toolbar (2, or 1 beside the status filter).
struct FilterPlacement {
  JsonArray inline_filters;
  JsonArray overflow_filters;
};
FilterPlacement place_data_filters(const JsonArray& filters, int budget);

}  // namespace mivora::basic_page
