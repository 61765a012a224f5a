#pragma once

// The template contexts of the application shell that the built-in plugins with a login page
// (vanilla-js-custom, vanilla-js-auth) render alike: the configuration script, the common
// script, the sidebar fragment and the default landing page. Pure functions of the payload,
// so tests can look at every key without rendering.

#include "json/json_value.h"
#include "plugins/builtin/shared/page_features.h"

namespace mivora::shell_contexts {

// With PayloadCopies::LeftOut, appConfig, navigation and pages are nulls for a caller that
// supplies them already converted (pages only when the payload has a `pages` member: without
// one it is an empty list either way).
using page_features::PayloadCopies;

// js/config.js: appConfig (null without one), auth and liveSync (copies, an empty object
// without the member), has_auth and has_live_sync (the member is there, whatever its value),
// api_key (resolve_api_key).
JsonValue config_context(const JsonValue& payload, PayloadCopies copies = PayloadCopies::Made);

// js/common.js: appConfig, has_auth, has_live_sync, has_api_key.
JsonValue common_context(const JsonValue& payload, PayloadCopies copies = PayloadCopies::Made);

// sidebar.html: appConfig, navigation (build_navigation), permissions (visible_permissions),
// has_auth.
JsonValue sidebar_context(const JsonValue& payload, PayloadCopies copies = PayloadCopies::Made);

// index.html: appConfig, pages (a copy whatever its kind, an empty list without the member),
// navigation, has_auth.
JsonValue index_context(const JsonValue& payload, PayloadCopies copies = PayloadCopies::Made);

// A new project (init) has no pages yet. Its sidebar: appConfig, navigation (a model without
// items, so only the fixed Dashboard entry shows), permissions (an empty object), has_auth.
JsonValue scaffold_sidebar_context(const JsonValue& payload);

// The welcome page of a new project: appConfig, has_auth.
JsonValue scaffold_index_context(const JsonValue& payload);

}  // namespace mivora::shell_contexts
