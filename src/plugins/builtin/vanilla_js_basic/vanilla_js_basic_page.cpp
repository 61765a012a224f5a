// The page step of vanilla-js-basic: one payload page becomes "{pageId}.html" and
// "js/{pageId}.js".

#include "plugins/builtin/vanilla_js_basic/vanilla_js_basic.h"
#include "plugins/builtin/vanilla_js_basic/vanilla_js_basic_context.h"

namespace mivora {

PluginResult<PathList> VanillaJsBasicPlugin::page_files(BuiltinRun& run, const RunPage& page) const {
  const JsonValue* id = page.json.get("pageId");
  if (!id || !id->is_string()) return unexpected(fail("page.pageId missing"));
  const std::string& page_id = id->as_string();

  // One conversion serves both renders; appConfig and the page come from the run, which
  // converts them once for all the pages.
  const ConvertedMember given[] = {{"appConfig", run.app_config_value()}, {"page", run.page_value(page)}};
  const template_engine::Value context = json_context_to_template_value(
      basic_page::build_page_context(run.payload(), page.json, basic_page::PayloadCopies::LeftOut), given);

  return commit_list_page(run, page_id, context);
}

}  // namespace mivora
