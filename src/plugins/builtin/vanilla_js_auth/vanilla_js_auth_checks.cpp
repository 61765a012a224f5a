// The look-only operations of vanilla-js-auth: its own payload checks and the preview of the
// paths a generation would write. Neither touches the disk.

#include <string>
#include <vector>

#include <fmt/format.h>

#include "generators/field_reading.h"
#include "plugins/builtin/shared/auth_settings.h"
#include "plugins/builtin/shared/page_checks.h"
#include "plugins/builtin/shared/page_features.h"
#include "plugins/builtin/vanilla_js_auth/vanilla_js_auth.h"
#include "plugins/builtin/vanilla_js_auth/vanilla_js_auth_filters.h"

namespace mivora {

ValidationResult VanillaJsAuthPlugin::validate(const JsonValue& payload) const {
  std::vector<std::string> errors;
  if (!payload.get("appConfig")) {
    errors.push_back("appConfig is required");
    return ValidationResult::from(std::move(errors), {});
  }
  auth_settings::check_auth_settings(payload, errors);
  page_checks::check_list_pages(
      payload, errors,
      [&errors](const JsonValue& page, const std::string& label) {
        // Data filter names become parts of script identifiers and element ids
        // "filter-{name}", which must not take over the status filter's select or another
        // filter's id; the toolbar has no "More Filters" panel.
        const JsonValue filters = auth_page::build_list_filters(page).data_filters;
        if (const JsonArray* shown = filters.get_array())
          page_checks::check_toolbar_filter_ids(page, *shown, label, /*more_filters_panel=*/false, errors);
      },
      // A dashboard has no list, form or key: nothing of a list page is asked of it.
      [](const JsonValue& page) { return !text_member_is(page, "pageType", "dashboard"); });
  return ValidationResult::from(std::move(errors), {});
}

PluginResult<PathList> VanillaJsAuthPlugin::preview_files_scoped(const JsonValue& payload,
                                                                 const GenerateScope& scope) const {
  const bool auth = page_features::has_auth(payload);
  const std::string* homepage = member_or_null(payload, "homepage").get_string();
  const JsonValue& pages = member_or_null(payload, "pages");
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
        if (const std::string* id = member_or_null(page, "pageId").get_string()) page_paths(paths, *id);
    }
    paths.push_back("app-start.bat");
  } else if (scope.mode == "form" && scope.page_id) {
    page_paths(paths, *scope.page_id);
  }
  return paths;
}

PathList VanillaJsAuthPlugin::own_files() const {
  PathList files = shell_files();
  files.push_back("js/dashboard-runtime.js");
  files.push_back("js/dashboard-grid-runtime.js");
  return files;
}

}  // namespace mivora
