// The look-only operations of vanilla-js-custom: its own payload checks and the preview of
// the paths a generation would write. Neither touches the disk.

#include <string>
#include <vector>

#include <fmt/format.h>

#include "plugins/builtin/shared/auth_settings.h"
#include "plugins/builtin/shared/page_checks.h"
#include "plugins/builtin/shared/page_features.h"
#include "plugins/builtin/vanilla_js_custom/vanilla_js_custom.h"
#include "plugins/builtin/vanilla_js_custom/vanilla_js_custom_context.h"

namespace mivora {

// Without appConfig, the result is that one error and no other check runs. Otherwise auth and
// list-page errors are gathered into one list, and no warnings are ever reported.
ValidationResult VanillaJsCustomPlugin::validate(const JsonValue& payload) const {
  if (!payload.get("appConfig")) return ValidationResult::from({"appConfig is required"}, {});
  std::vector<std::string> errors;
  auth_settings::check_auth_settings(payload, errors);
  // Runs once for each list page, adding the toolbar filter-id check to the shared page checks.
  page_checks::check_list_pages(payload, errors, [&errors](const JsonValue& page, const std::string& label) {
    // The filters exactly as the page will show them.
    const JsonValue filters = custom_page::build_custom_filters(page).data_filters;
    // The data filters are null when enableDataFilter is off, so get_array gives nothing and no
    // toolbar ids are checked for that page.
    if (const JsonArray* shown = filters.get_array())
      page_checks::check_toolbar_filter_ids(page, *shown, label, /*more_filters_panel=*/true, errors);
  });
  return ValidationResult::from(std::move(errors), {});
}

// Lists paths without writing anything. Shared paths come first unless skip_shared is set. In
// "app" mode it then adds the login pair (with auth), each page's two files and app-start.bat. In
// "form" mode with a page id, it adds only that page's pair. Any other mode adds nothing after the
// shared paths.
PluginResult<PathList> VanillaJsCustomPlugin::preview_files_scoped(const JsonValue& payload,
                                                                   const GenerateScope& scope) const {
  const bool has_auth = page_features::has_auth(payload);
  PathList paths;
  if (!scope.skip_shared) {
    paths.push_back("js/config.js");
    if (has_auth) paths.push_back("js/auth.js");
    for (const char* path :
         {"js/common.js", "sidebar.html", "assets/css/global-list.css",
          "assets/bootstrap-icons/bootstrap-icons.min.css", "assets/bootstrap-icons/fonts/bootstrap-icons.woff",
          "assets/bootstrap-icons/fonts/bootstrap-icons.woff2", "index.html"})
      paths.push_back(path);
  }
  auto add_page = [&paths](const std::string& page_id) {
    paths.push_back(fmt::format("{}.html", page_id));
    paths.push_back(fmt::format("js/{}.js", page_id));
  };
  if (scope.mode == "app") {
    if (has_auth) {
      paths.push_back("login.html");
      paths.push_back("js/login.js");
    }
    const JsonValue* pages = payload.get("pages");
    if (pages && pages->is_array()) {
      // A page whose pageId is missing or not text is skipped and adds no paths.
      for (const JsonValue& page : pages->as_array())
        if (const JsonValue* id = page.get("pageId"); id && id->is_string()) add_page(id->as_string());
    }
    paths.push_back("app-start.bat");
  } else if (scope.mode == "form" && scope.page_id) {
    add_page(*scope.page_id);
  }
  return paths;
}

PathList VanillaJsCustomPlugin::own_files() const { return shell_files(); }

}  // namespace mivora
