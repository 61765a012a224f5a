// The look-only operations of vanilla-js-basic: its own payload checks and the preview of
// the paths a generation would write. Neither touches the disk.

#include <span>
#include <string>

#include <fmt/format.h>

#include "plugins/builtin/shared/page_features.h"
#include "plugins/builtin/vanilla_js_basic/vanilla_js_basic.h"
#include "plugins/builtin/vanilla_js_basic/vanilla_js_basic_context.h"

namespace mivora {

namespace {

// The page's id for messages: its text `pageId`, else "?".
std::string page_label(const JsonValue& page) {
  const JsonValue* id = page.get("pageId");
  return id && id->is_string() ? id->as_string() : std::string("?");
}

bool present(const JsonValue& page, std::string_view key) { return page.get(key) != nullptr; }

// Data filter names: each becomes part of script identifiers and of the element id
// "filter-{name}", which must not take over the ids the page template gives fixed meanings
// (the "More Filters" panel, and the status select wherever the template shows it) or the id
// of another filter.
void check_filter_ids(const JsonValue& page, const std::string& label, std::vector<std::string>& errors) {
  const JsonValue* features = page.get("features");
  if (!features) return;
  const JsonValue* enabled = features->get("enableDataFilter");
  if (!enabled || !enabled->is_bool() || !enabled->as_bool()) return;
  const JsonValue* list = features->get("dataFilters");
  if (!list || !list->is_array()) return;

  // The template shows the status select for any truthy switch, not only for true.
  const JsonValue* status = features->get("enableStatusFilter");
  const bool status_shown = status && is_truthy(*status);
  const std::string_view reserved[] = {"filter-dropdown-panel", "filter-status"};

  JsonArray filters;
  for (const JsonValue& element : list->as_array()) filters.push_back(basic_page::data_filter_object(element));
  page_features::check_filter_ids(filters, std::span(reserved).first(status_shown ? 2 : 1), label, errors);
}

}  // namespace

ValidationResult VanillaJsBasicPlugin::validate(const JsonValue& payload) const {
  std::vector<std::string> errors;
  const JsonValue* pages = payload.get("pages");
  if (!pages || !pages->is_array() || pages->as_array().empty()) {
    errors.push_back("pages is required and must not be empty");
    return ValidationResult::from(std::move(errors), {});
  }

  for (const JsonValue& page : pages->as_array()) {
    const std::string label = page_label(page);
    if (!present(page, "pageId")) errors.push_back("pageId is required for each page");
    if (!present(page, "primaryKey")) errors.push_back(fmt::format("primaryKey is required for page '{}'", label));
    if (!present(page, "displayField"))
      errors.push_back(fmt::format("displayField is required for page '{}'", label));
    if (!present(page, "apiPath")) errors.push_back(fmt::format("apiPath is required for page '{}'", label));
    const JsonValue* fields = page.get("fields");
    if (!fields || !fields->is_array() || fields->as_array().empty())
      errors.push_back(fmt::format("fields is required and must not be empty for page '{}'", label));
    check_filter_ids(page, label, errors);
  }
  return ValidationResult::from(std::move(errors), {});
}

PluginResult<PathList> VanillaJsBasicPlugin::preview_files_scoped(const JsonValue& payload,
                                                                  const GenerateScope& scope) const {
  PathList paths;
  if (!scope.skip_shared) {
    paths.push_back("js/common.js");
    paths.push_back("css/global-list.css");
  }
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

}  // namespace mivora
