// The look-only operations of vanilla-js-basic: its own payload checks and the preview of
// the paths a generation would write. Neither touches the disk.

#include <string>

#include <fmt/format.h>

#include "plugins/builtin/shared/page_checks.h"
#include "plugins/builtin/vanilla_js_basic/vanilla_js_basic.h"
#include "plugins/builtin/vanilla_js_basic/vanilla_js_basic_context.h"

namespace mivora {

namespace {

// Every element of `dataFilters` makes one filter here, whatever its shape, so each is
// checked.
void check_filter_ids(const JsonValue& page, const std::string& label, std::vector<std::string>& errors) {
  // Nothing is checked unless `features.enableDataFilter` is the boolean true; a missing or
  // non-array `dataFilters` also leaves nothing to check.
  const JsonValue* features = page.get("features");
  if (!features) return;
  const JsonValue* enabled = features->get("enableDataFilter");
  if (!enabled || !enabled->is_bool() || !enabled->as_bool()) return;
  const JsonValue* list = features->get("dataFilters");
  if (!list || !list->is_array()) return;

  JsonArray filters;
  // Filters are built with the same function the page context uses, so the ids checked are the
  // ones the page would render.
  for (const JsonValue& element : list->as_array()) filters.push_back(basic_page::data_filter_object(element));
  // The panel flag is set because this plugin's pages put overflow filters in a "More Filters"
  // panel.
  page_checks::check_toolbar_filter_ids(page, filters, label, /*more_filters_panel=*/true, errors);
}

}  // namespace

ValidationResult VanillaJsBasicPlugin::validate(const JsonValue& payload) const {
  std::vector<std::string> errors;
  // The callback runs once per list page with that page's label and appends into the same error
  // list that check_list_pages fills.
  page_checks::check_list_pages(payload, errors, [&errors](const JsonValue& page, const std::string& label) {
    check_filter_ids(page, label, errors);
  });
  return ValidationResult::from(std::move(errors), {});
}

PluginResult<PathList> VanillaJsBasicPlugin::preview_files_scoped(const JsonValue& payload,
                                                                  const GenerateScope& scope) const {
  PathList paths;
  // skip_shared removes only the two shared paths; the mode decides the rest.
  if (!scope.skip_shared) {
    paths.push_back("js/common.js");
    paths.push_back("css/global-list.css");
  }
  // App mode skips pages without a text pageId. It lists index.html even when one exists on disk,
  // since the preview never reads the disk, although app_files keeps an existing one.
  if (scope.mode == "app") {
    paths.push_back("index.html");
    const JsonValue* pages = payload.get("pages");
    if (pages && pages->is_array()) {
      for (const JsonValue& page : pages->as_array()) {
        const JsonValue* id = page.get("pageId");
        if (!id || !id->is_string()) continue;
        paths.push_back(fmt::format("{}.html", id->as_string()));
        paths.push_back(fmt::format("js/{}.js", id->as_string()));
      }
    }
    paths.push_back("app-start.bat");
  } else if (scope.mode == "form" && scope.page_id) {
    paths.push_back(fmt::format("{}.html", *scope.page_id));
    paths.push_back(fmt::format("js/{}.js", *scope.page_id));
  }
  return paths;
}

// Page files are left out: these are the paths the plugin writes whatever the pages are.
PathList VanillaJsBasicPlugin::own_files() const {
  return {"js/common.js", "css/global-list.css", "index.html", "app-start.bat"};
}

}  // namespace mivora
