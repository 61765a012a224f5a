// The page step of vanilla-js-auth: dispatch by `pageType`, and the CRUD page, which becomes
// "{pageId}.html" and "js/{pageId}.js" (and index.html when it is the homepage).

#include <optional>
#include <vector>

#include <fmt/format.h>

#include "plugins/builtin/vanilla_js_auth/vanilla_js_auth.h"
#include "plugins/builtin/vanilla_js_auth/vanilla_js_auth_context.h"
#include "plugins/builtin/vanilla_js_auth/vanilla_js_auth_homepage.h"

namespace mivora {

PluginResult<PathList> VanillaJsAuthPlugin::page_files(BuiltinRun& run, const RunPage& page) const {
  const JsonValue* type = page.json.get("pageType");
  if (!type || !type->is_string() || type->as_string() == "crud") return generate_crud_page(run, page);
  if (type->as_string() == "dashboard") return generate_dashboard_page(run, page);
  return unexpected(fail(fmt::format("Unknown pageType: '{}'", type->as_string())));
}

PluginResult<PathList> VanillaJsAuthPlugin::generate_crud_page(BuiltinRun& run, const RunPage& page) const {
  const JsonValue* id = page.json.get("pageId");
  if (!id || !id->is_string()) return unexpected(fail("CRUD page missing required 'pageId' field"));
  const std::string& page_id = id->as_string();

  // One context serves both renders (its template value refers to the page context's texts).
  const PageContext page_context = auth_page::build_crud_page_context(run, page);
  const template_engine::Value context = page_context.to_template_value();

  auto html = render(run, "page.html.j2", context);
  if (!html) return unexpected(std::move(html).error());
  auto script = render(run, "page.js.j2", context);
  if (!script) return unexpected(std::move(script).error());

  // The homepage's copy (write_homepage) replaces index.html together with the page's own
  // files: the previous index.html is moved aside like theirs.
  std::optional<std::string> homepage = homepage_html(run.payload(), page.json, *html);
  std::vector<RenderedFile> files = {{fmt::format("{}.html", page_id), std::move(*html)},
                                     {fmt::format("js/{}.js", page_id), std::move(*script)}};
  if (homepage) files.push_back({"index.html", std::move(*homepage)});
  return commit_page(run, page_id, files);
}

std::string VanillaJsAuthPlugin::archive_failure(std::string_view page_id, std::string_view relative,
                                                 const OutputError& error) const {
  if (relative == "index.html") return fmt::format("archive 'index.html' failed: {}", error.message());
  return BuiltinPlugin::archive_failure(page_id, relative, error);
}

}  // namespace mivora
