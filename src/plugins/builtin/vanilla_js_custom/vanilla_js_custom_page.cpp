// The page step of vanilla-js-custom: one payload page becomes "{pageId}.html" and
// "js/{pageId}.js".

#include "plugins/builtin/vanilla_js_custom/vanilla_js_custom.h"
#include "plugins/builtin/vanilla_js_custom/vanilla_js_custom_context.h"

namespace mivora {

PluginResult<PathList> VanillaJsCustomPlugin::page_files(BuiltinRun& run, const RunPage& page) const {
  const JsonValue* id = page.json.get("pageId");
  if (!id || !id->is_string()) return unexpected(fail("page.pageId missing"));
  const std::string& page_id = id->as_string();

  // One context serves both renders (its template value refers to the page context's texts).
  const PageContext context = custom_page::build_page_context(run, page);
  return commit_list_page(run, page_id, context.to_template_value());
}

}  // namespace mivora
