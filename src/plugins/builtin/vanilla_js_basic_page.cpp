// The page operation of vanilla-js-basic: one payload page becomes "{pageId}.html" and
// "js/{pageId}.js".

#include <fmt/format.h>

#include "output/page_files.h"
#include "plugins/builtin/vanilla_js_basic.h"
#include "plugins/builtin/vanilla_js_basic_context.h"

namespace mivora {

PluginResult<PathList> VanillaJsBasicPlugin::generate_page_files(const JsonValue& payload, const JsonValue& page,
                                                                 const std::filesystem::path& output_dir) const {
  // One conversion serves both renders; the page and appConfig come converted already when
  // the whole application is being generated.
  const ConvertedMember given[] = {{"appConfig", converted_app_config(payload)},
                                   {"page", converted_page(payload, page)}};
  const template_engine::Value context =
      json_context_to_template_value(
          basic_page::build_page_context(payload, page, basic_page::PayloadCopies::LeftOut), given);

  const JsonValue* id = page.get("pageId");
  if (!id || !id->is_string()) return unexpected(fail("page.pageId missing"));
  const std::string& page_id = id->as_string();
  const std::string html_path = fmt::format("{}.html", page_id);
  const std::string js_path = fmt::format("js/{}.js", page_id);

  // Both files are rendered before anything on disk changes: a page whose templates fail
  // keeps its previous files where they were, instead of having them moved aside with
  // nothing written in their place.
  auto html = render("page.html.j2", context);
  if (!html) return unexpected(std::move(html).error());
  auto script = render("page.js.j2", context);
  if (!script) return unexpected(std::move(script).error());

  // All or nothing: a failed write puts the previous files back instead of leaving the
  // page without its file.
  const PageFile files[] = {{html_path, *html}, {js_path, *script}};
  auto archived = replace_page_files(output_dir, files);
  if (!archived) return unexpected(fail(archived.error().message()));
  for (std::string& path : *archived) add_archived(std::move(path));
  return PathList{html_path, js_path};
}

}  // namespace mivora
