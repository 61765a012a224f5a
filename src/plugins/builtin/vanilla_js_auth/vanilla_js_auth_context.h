#pragma once

// The template context of one vanilla-js-auth CRUD page. A pure function of the payload: the
// page step renders "page.html.j2" and "page.js.j2" with it, and tests can look at every key
// without rendering.

#include "json/json_value.h"
#include "plugins/builtin/builtin_run.h"
#include "plugins/builtin/shared/page_context.h"

namespace mivora::auth_page {

// The whole context, 42 keys in their fixed order: appConfig, page, table_fields (the fields
// whose `inTable` is true, by `tableOrder`), navigation, permissions, page_permissions,
// has_auth, the form and list fragments (form_fields_html ... numeric_init_js), the detail
// fragments, has_live_sync, live_sync_channel, action_buttons_html, the list filters
// (status_filter, data_filters, has_dropdown_filters), the record locks (distributed_lock,
// detail_lock), then the workflow (workflow_modal_html, action_js) and export
// (export_modal_html, export_js, export_init_js) fragments. appConfig, the page, navigation
// and permissions are the run's converted values, and so are the table fields.
PageContext build_crud_page_context(BuiltinRun& run, const RunPage& page);

}  // namespace mivora::auth_page
