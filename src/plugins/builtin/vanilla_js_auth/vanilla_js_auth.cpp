/*
 * Writes the vanilla-js-auth plugin's shared files, application files and new-project scaffold
 * using BuiltinPlugin's run helpers. shared_files runs in a fixed order: shell scripts, sidebar,
 * landing page, embedded theme tree, then the dashboard runtime only when some page is a
 * dashboard. Each step returns on its first error and otherwise appends its paths to `written`.
 * The landing page settles its own commit before the later plain writes, and init reuses
 * copy_theme_assets as the scaffold's extra step.
 */
#include "plugins/builtin/vanilla_js_auth/vanilla_js_auth.h"

#include <fmt/format.h>

#include "core/text_file.h"
#include "embedded/vanilla_js_auth_assets.h"
#include "embedded/vanilla_js_auth_templates.h"
#include "generators/field_reading.h"
#include "output/embedded_copy.h"
#include "plugins/builtin/shared/shell_contexts.h"
#include "plugins/builtin/vanilla_js_auth/vanilla_js_auth_homepage.h"

namespace mivora {

VanillaJsAuthPlugin::VanillaJsAuthPlugin()
    : BuiltinPlugin(builtin_plugin_meta("vanilla-js-auth", "Vanilla JS Auth", "1.2.0"),
                    embedded::vanilla_js_auth_templates()) {}

bool has_dashboard_page(const JsonValue& payload) {
  const JsonValue& pages = member_or_null(payload, "pages");
  // A missing or non-array `pages` means no dashboard, so no runtime scripts are written.
  if (!pages.is_array()) return false;
  for (const JsonValue& page : pages.as_array())
    if (text_member_is(page, "pageType", "dashboard")) return true;
  return false;
}

PluginResult<PathList> VanillaJsAuthPlugin::shared_files(BuiltinRun& run) const {
  const JsonValue& payload = run.payload();
  PathList written;
  // Every step's error is passed upward unchanged, and the paths collected so far are dropped with
  // it.
  if (auto r = write_shell_scripts(run, written); !r) return unexpected(std::move(r).error());
  if (auto r = render_to(run, "sidebar.html.j2", shell_context(run, shell_contexts::sidebar_context), "sidebar.html",
                         written);
      !r)
    return unexpected(std::move(r).error());

  auto landing = write_landing_page(run);
  if (!landing) return unexpected(std::move(landing).error());
  // The landing list may be empty (a homepage is set, or index.html is the user's), in which case
  // nothing is appended.
  written.insert(written.end(), landing->begin(), landing->end());

  if (auto copied = copy_theme_assets(run, written); !copied) return unexpected(std::move(copied).error());

  // The preview applies the same test, so the listed and written runtime files agree.
  if (has_dashboard_page(payload)) {
    auto runtime = write_dashboard_runtime(run);
    if (!runtime) return unexpected(std::move(runtime).error());
    written.insert(written.end(), runtime->begin(), runtime->end());
  }
  return written;
}

PluginResult<PathList> VanillaJsAuthPlugin::write_landing_page(BuiltinRun& run) const {
  // The page named by `homepage` writes index.html itself, when it is generated.
  if (member_or_null(run.payload(), "homepage").is_string()) return PathList{};
  // An index.html without the marker is the user's own.
  auto has_index = has_regular_file(run, "index.html");
  // If the existence check itself fails, the run stops rather than risk writing over index.html.
  if (!has_index) return unexpected(std::move(has_index).error());
  if (*has_index) {
    auto marked = has_homepage_marker(run.output_dir());
    if (!marked) {
      const std::string path = (run.output_dir() / "index.html").string();
      // A failed marker read is reported together with the full path of the file.
      return unexpected(fail(fmt::format("I/O error at '{}': {}", path, marked.error().message)));
    }
    // An unmarked index.html is left untouched and no path is reported for it.
    if (!*marked) return PathList{};
  }

  auto text = render(run, "index.html.j2", shell_context(run, shell_contexts::index_context));
  if (!text) return unexpected(std::move(text).error());
  // A marked copy is moved aside only once its replacement is ready, and comes back should
  // the write fail. Unlike a page, the landing page is followed by plain writes (the theme,
  // the login pair), so its write is settled here: a failure ends the run before them.
  RenderedFile landing[] = {{"index.html", std::move(*text)}};
  auto written = commit_page(run, "index", landing);
  if (!written) return written;
  // Even after commit_page succeeds, a failure to settle the commit ends the run with that error.
  if (auto settled = run.finish_commit(); !settled) return unexpected(std::move(settled).error());
  return written;
}

PluginResult<Unit> VanillaJsAuthPlugin::copy_theme_assets(const BuiltinRun& run, PathList& written) const {
  auto copied = copy_embedded_dir(embedded::vanilla_js_auth_assets(), run.output_dir(), "assets");
  if (!copied) return unexpected(fail(fmt::format("copy embedded assets failed: {}", copied.error().message())));
  // Only the listed bundle files are reported, not every file the tree copy wrote.
  for (std::string_view path : LISTED_THEME_ASSETS) written.emplace_back(path);
  return Unit{};
}

PluginResult<PathList> VanillaJsAuthPlugin::write_dashboard_runtime(BuiltinRun& run) const {
  PathList written;
  for (std::string_view name : {"dashboard-runtime.js", "dashboard-grid-runtime.js"}) {
    // The same "js/{name}" path is used both to look up the embedded bytes and as the output path.
    const std::string path = fmt::format("js/{}", name);
    const auto bytes = embedded::vanilla_js_auth_assets().file_bytes(path);
    if (!bytes) return unexpected(fail(fmt::format("embedded asset '{}' missing", path)));
    // Bytes that are not valid UTF-8 fail the run before anything is written for that file, and
    // files already written by this loop are not returned.
    if (!is_valid_utf8(*bytes))
      return unexpected(
          fail(fmt::format("embedded asset 'js/{}' not utf-8: stream did not contain valid UTF-8", name)));
    if (auto w = write(run, path, *bytes); !w) return unexpected(std::move(w).error());
    written.push_back(path);
  }
  return written;
}

PluginResult<PathList> VanillaJsAuthPlugin::app_files(BuiltinRun& run) const {
  return write_login_and_start_script(run);
}

PluginResult<GenerateResult> VanillaJsAuthPlugin::init(const JsonValue& payload,
                                                       const std::filesystem::path& output_dir) const {
  BuiltinRun run = start_run(payload, output_dir);
  // The lambda captures `run` by reference, and write_scaffold calls it with its own list of
  // written paths.
  return write_scaffold(run, [&](PathList& written) { return copy_theme_assets(run, written); });
}

}  // namespace mivora
