// The page step of vanilla-js-custom: one payload page becomes "{pageId}.html" and
// "js/{pageId}.js".

#include "plugins/builtin/vanilla_js_custom/vanilla_js_custom.h"
#include "plugins/builtin/vanilla_js_custom/vanilla_js_custom_context.h"

namespace mivora {

PluginResult<PathList> VanillaJsCustomPlugin::page_files(BuiltinRun& run, const RunPage& page) const {
  const JsonValue* id = page.json.get("pageId");
  if (!id || !id->is_string()) return unexpected(fail("page.pageId missing"));
  const std::string& page_id = id->as_string();

  // One conversion serves both renders; appConfig, the page and the sidebar model come from
  // the run, which converts them once for all the pages.
  const ConvertedMember given[] = {{"appConfig", run.app_config_value()},
                                   {"page", run.page_value(page)},
                                   {"navigation", run.navigation_value()}};
  const template_engine::Value context = json_context_to_template_value(
      custom_page::build_page_context(run.payload(), page.json, custom_page::PayloadCopies::LeftOut), given);

  return commit_list_page(run, page_id, context);
}

}  // namespace mivora
