// The look-only operations of vanilla-js-auth: its own payload checks and the preview of the
// paths a generation would write. Neither touches the disk.

#include <span>
#include <string>
#include <string_view>

#include <fmt/format.h>

#include "generators/field_reading.h"
#include "plugins/builtin/shared/page_features.h"
#include "plugins/builtin/vanilla_js_auth/vanilla_js_auth.h"
#include "plugins/builtin/vanilla_js_auth/vanilla_js_auth_filters.h"

namespace mivora {

namespace {

using form_support::member_of;

// The `auth` members the generated sign-in needs, in the order they are checked.
constexpr std::string_view AUTH_MEMBERS[] = {"appCode", "authApiUrl", "idleTimeoutMinutes"};

bool is_non_empty_text(const JsonValue& v) { return v.is_string() && !v.as_string().empty(); }

bool is_non_negative_number(const JsonValue& v) { return v.is_number() && v.number_as_double() >= 0; }

// Presence first, as the messages name what is missing; then the kinds of those present:
// js/config.js carries them as they are, and a wrong kind leaves nobody able to sign in.
void check_auth(const JsonValue& auth, std::vector<std::string>& errors) {
  for (std::string_view name : AUTH_MEMBERS)
    if (!auth.get(name)) errors.push_back(fmt::format("auth.{} is required when auth is enabled", name));
  if (const JsonValue* code = auth.get("appCode"); code && !is_non_empty_text(*code))
    errors.push_back("auth.appCode must be a non-empty string");
  if (const JsonValue* url = auth.get("authApiUrl"); url && !is_non_empty_text(*url))
    errors.push_back("auth.authApiUrl must be a non-empty string");
  if (const JsonValue* idle = auth.get("idleTimeoutMinutes"); idle && !is_non_negative_number(*idle))
    errors.push_back("auth.idleTimeoutMinutes must be a non-negative number");
}

// Data filter names become parts of script identifiers and element ids "filter-{name}",
// which must not take over the status filter's select or another filter's id.
void check_filter_ids(const JsonValue& page, const std::string& label, std::vector<std::string>& errors) {
  const JsonValue filters = auth_page::build_list_filters(page).data_filters;
  if (!filters.is_array()) return;
  // The page shows the status select for any truthy switch, not only for true.
  const JsonValue& status = member_of(member_of(page, "features"), "enableStatusFilter");
  const std::string_view reserved[] = {"filter-status"};
  page_features::check_filter_ids(filters.as_array(), std::span(reserved).first(is_truthy(status) ? 1 : 0), label,
                                  errors);
}

}  // namespace

ValidationResult VanillaJsAuthPlugin::validate(const JsonValue& payload) const {
  std::vector<std::string> errors;
  if (!payload.get("appConfig")) {
    errors.push_back("appConfig is required");
    return ValidationResult::from(std::move(errors), {});
  }
  if (const JsonValue* auth = payload.get("auth")) check_auth(*auth, errors);

  const JsonValue& pages = member_of(payload, "pages");
  if (!pages.is_array() || pages.as_array().empty()) {
    errors.push_back("pages is required and must not be empty");
    return ValidationResult::from(std::move(errors), {});
  }

  for (const JsonValue& page : pages.as_array()) {
    const JsonValue& id = member_of(page, "pageId");
    const std::string label = id.is_string() ? id.as_string() : std::string("?");
    if (!page.get("pageId")) errors.push_back("pageId is required for each page");
    const std::string* type = member_of(page, "pageType").get_string();
    if (type && *type == "dashboard") continue;
    for (std::string_view key : {"primaryKey", "displayField", "apiPath"})
      if (!page.get(key)) errors.push_back(fmt::format("{} is required for page '{}'", key, label));
    const JsonValue& fields = member_of(page, "fields");
    if (!fields.is_array() || fields.as_array().empty())
      errors.push_back(fmt::format("fields is required and must not be empty for page '{}'", label));
    check_filter_ids(page, label, errors);
  }
  return ValidationResult::from(std::move(errors), {});
}

PluginResult<PathList> VanillaJsAuthPlugin::preview_files_scoped(const JsonValue& payload,
                                                                 const GenerateScope& scope) const {
  const bool auth = page_features::has_auth(payload);
  const std::string* homepage = member_of(payload, "homepage").get_string();
  const JsonValue& pages = member_of(payload, "pages");
  auto page_paths = [&](PathList& paths, const std::string& page_id) {
    paths.push_back(fmt::format("{}.html", page_id));
    paths.push_back(fmt::format("js/{}.js", page_id));
    if (homepage && *homepage == page_id) paths.push_back("index.html");
  };

  PathList paths;
  if (!scope.skip_shared) {
    paths.push_back("js/config.js");
    if (auth) paths.push_back("js/auth.js");
    paths.push_back("js/common.js");
    paths.push_back("sidebar.html");
    if (!homepage) paths.push_back("index.html");
    paths.insert(paths.end(), std::begin(LISTED_THEME_ASSETS), std::end(LISTED_THEME_ASSETS));
    if (has_dashboard_page(payload)) {
      paths.push_back("js/dashboard-runtime.js");
      paths.push_back("js/dashboard-grid-runtime.js");
    }
  }
  if (scope.mode == "app") {
    if (auth) {
      paths.push_back("login.html");
      paths.push_back("js/login.js");
    }
    if (pages.is_array()) {
      for (const JsonValue& page : pages.as_array())
        if (const std::string* id = member_of(page, "pageId").get_string()) page_paths(paths, *id);
    }
    paths.push_back("app-start.bat");
  } else if (scope.mode == "form" && scope.page_id) {
    page_paths(paths, *scope.page_id);
  }
  return paths;
}

}  // namespace mivora
