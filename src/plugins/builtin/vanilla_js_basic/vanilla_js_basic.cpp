/*
 * Implements the shared and application steps of vanilla-js-basic from its embedded templates and
 * assets. The shared step renders js/common.js from appConfig and copies the embedded css folder.
 * The application step writes index.html only when none exists, then always renders app-start.bat.
 * Any render or copy failure ends its step at once with that error, so files already written by
 * the step stay in place.
 */
#include "plugins/builtin/vanilla_js_basic/vanilla_js_basic.h"

#include <fmt/format.h>

#include "embedded/vanilla_js_basic_assets.h"
#include "embedded/vanilla_js_basic_templates.h"
#include "output/embedded_copy.h"

namespace mivora {

VanillaJsBasicPlugin::VanillaJsBasicPlugin()
    : BuiltinPlugin(builtin_plugin_meta("vanilla-js-basic", "Vanilla JS Basic", "1.0.0"),
                    embedded::vanilla_js_basic_templates()) {}

// The page id and relative path are ignored, so every archive failure reads the same.
std::string VanillaJsBasicPlugin::archive_failure(std::string_view, std::string_view, const OutputError& error) const {
  return fmt::format("archive page files failed: {}", error.message());
}

PluginResult<PathList> VanillaJsBasicPlugin::shared_files(BuiltinRun& run) const {
  JsonObject context;
  context.set("appConfig", run.app_config());

  if (auto w = render_to_file(run, "common.js.j2", context, "js/common.js"); !w)
    return unexpected(std::move(w).error());

  const EmbeddedFolder* css = embedded::vanilla_js_basic_assets().find_folder("css");
  if (!css) return unexpected(fail("embedded assets/css directory missing"));
  auto copied = copy_embedded_dir(*css, run.output_dir(), "css");
  if (!copied) return unexpected(fail(fmt::format("copy embedded css failed: {}", copied.error().message())));

  // css/global-list.css is named here as a fixed path; it is not taken from what the copy wrote.
  return PathList{"js/common.js", "css/global-list.css"};
}

PluginResult<PathList> VanillaJsBasicPlugin::app_files(BuiltinRun& run) const {
  PathList written;

  // A landing page that exists is the user's: it is never replaced.
  auto has_index = has_regular_file(run, "index.html");
  // A check that fails stops the step instead of writing over an index.html that could not be
  // examined.
  if (!has_index) return unexpected(std::move(has_index).error());
  if (!*has_index) {
    // appConfig and the pages as the run converted them: a copy of every page first would
    // double the work on the biggest value of the run.
    namespace te = template_engine;
    const te::Value context = te::Value::from_map({
        {te::Value::from_string_view("appConfig"), run.app_config_value()},
        {te::Value::from_string_view("pages"), run.landing_pages_value()},
    });
    if (auto w = render_to_file(run, "index.html.j2", context, "index.html"); !w)
      return unexpected(std::move(w).error());
    written.push_back("index.html");
  }

  // app-start.bat needs only appConfig, so a plain JSON context is enough here.
  JsonObject context;
  context.set("appConfig", run.app_config());
  if (auto w = render_to_file(run, "app-start.bat.j2", context, "app-start.bat"); !w)
    return unexpected(std::move(w).error());
  written.push_back("app-start.bat");
  return written;
}

}  // namespace mivora
