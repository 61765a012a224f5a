#pragma once

// The template context of one vanilla-js-custom list page, with its list filters and record
// lock. Pure functions of the payload: the page operation renders "page.html.j2" and
// "page.js.j2" with the result, and tests can look at every key without rendering.

#include "json/json_value.h"
#include "plugins/builtin/builtin_run.h"
#include "plugins/builtin/shared/page_context.h"
#include "plugins/builtin/vanilla_js_basic/vanilla_js_basic_context.h"

namespace mivora::custom_page {

// A page's list filters. The status filter (field, label, width, display, options) when
// `features.enableStatusFilter` is true, else null. The data filters (the usable elements
// of `dataFilters`, each with its own `display` or null) when `enableDataFilter` is true,
// else null. `has_dropdown_filters` when the status filter or some data filter asks for
// "dropdown" by its own `display`. The toolbar split of the data filters: an own "inline"
// or "dropdown" decides; every other filter takes one of the toolbar's places (2, or 1 beside
// a status filter) while there are any, and goes to the "More Filters" panel after that.
struct CustomFilters {
  JsonValue status_filter;
  JsonValue data_filters;
  bool has_dropdown_filters = false;
  JsonArray inline_data_filters;
  JsonArray overflow_data_filters;
};
CustomFilters build_custom_filters(const JsonValue& page);

// The whole context of a page whose `pageId` is text, its 44 keys in their fixed order:
// appConfig, page, table_fields, fields_map, navigation, has_auth, permissions,
// page_permissions, the form and list fragments (form_fields_html ... numeric_init_js), the
// detail, workflow and export fragments, distributed_lock, detail_lock, has_live_sync,
// live_sync_channel, then the five filter values. The list columns, the workflow and the
// export fragments carry Bootstrap Icons classes; the form and detail fragments are as the
// generators write them.
//
// appConfig, the page, the sidebar model and the permissions are the run's converted values,
// and so are the table fields and the field map.
PageContext build_page_context(BuiltinRun& run, const RunPage& page);

}  // namespace mivora::custom_page
