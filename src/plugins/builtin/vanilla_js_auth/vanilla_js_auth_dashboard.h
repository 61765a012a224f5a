#pragma once

// Dashboard pages of vanilla-js-auth: a page with `pageType` "dashboard" becomes
// "{pageId}.html", the application shell around an empty #dashboard_widgets, and
// "js/{pageId}.js", which holds the page's layout and data sources as DASHBOARD_CONFIG and
// hands them to the dashboard runtime (assets/js/dashboard-runtime.js) once the sidebar is in
// place. What the page step writes is in VanillaJsAuthPlugin::generate_dashboard_page; the
// pure pieces are here.

#include <string>
#include <string_view>

#include "json/json_value.h"

namespace mivora::auth_dashboard {

// The members of a dashboard page that its script carries, in the page's own order:
// rows, pageId, pageIcon, pageTitle, pageSubject, pageSubtitle and dataSources, copied
// whatever their kind. Everything else (pageType, pageGroup, ...) is left out.
JsonValue build_dashboard_config(const JsonValue& page);

// The config as the page script holds it: four spaces per level, ": " after keys, [] and {}
// for empty containers, no final line end.
std::string serialize_dashboard_config(const JsonValue& config);

// The hint given when no navigation entry leads to the page: the label is the page's
// `pageTitle` when it is text, else the page id; the icon its `pageIcon` when it is text,
// else "chart-pie-simple".
std::string navigation_hint(const JsonValue& page, std::string_view page_id);

}  // namespace mivora::auth_dashboard
