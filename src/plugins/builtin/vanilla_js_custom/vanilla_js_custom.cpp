/*
 * Implements the plugin's constructor and its write steps. The shared step renders the shell
 * scripts and the sidebar, renders the landing page only when none exists, and then writes the
 * assets. The application step hands off to the login and start-script writer, and init hands
 * write_assets to write_scaffold as its asset step. Asset copies go through copy_asset_folder,
 * which looks up an embedded folder, copies it under "assets/{folder}" and turns each failure into
 * a plugin error. Every step returns at the first failure, so the paths gathered so far are
 * dropped with it.
 */
#include "plugins/builtin/vanilla_js_custom/vanilla_js_custom.h"

#include <fmt/format.h>

#include "embedded/vanilla_js_custom_assets.h"
#include "embedded/vanilla_js_custom_templates.h"
#include "output/embedded_copy.h"
#include "plugins/builtin/shared/shell_contexts.h"

namespace mivora {

VanillaJsCustomPlugin::VanillaJsCustomPlugin()
    : BuiltinPlugin(builtin_plugin_meta("vanilla-js-custom", "Vanilla JS Custom", "1.0.0"),
                    embedded::vanilla_js_custom_templates()) {}

// The stylesheet copy's own path list is thrown away and replaced by the one fixed path
// "assets/css/global-list.css". The Bootstrap Icons paths are appended in the order the copy
// returns them.
PluginResult<Unit> VanillaJsCustomPlugin::write_assets(const BuiltinRun& run, PathList& written) const {
  // Both results are PluginResult<Unit>, so a failed stylesheet copy is returned unchanged.
  if (auto css = copy_assets_css(run.output_dir()); !css) return css;
  written.push_back("assets/css/global-list.css");
  auto icons = copy_bootstrap_icons(run.output_dir());
  if (!icons) return unexpected(std::move(icons).error());
  written.insert(written.end(), icons->begin(), icons->end());
  return Unit{};
}

// Files are written in a fixed order: shell scripts, sidebar, landing page, then assets. A failure
// at any point skips every later one.
PluginResult<PathList> VanillaJsCustomPlugin::shared_files(BuiltinRun& run) const {
  PathList written;
  if (auto w = write_shell_scripts(run, written); !w) return unexpected(std::move(w).error());
  if (auto w = render_to(run, "sidebar.html.j2", shell_context(run, shell_contexts::sidebar_context), "sidebar.html",
                         written);
      !w)
    return unexpected(std::move(w).error());
  // A landing page that exists is the user's: it is never replaced, moved aside or listed.
  auto has_index = has_regular_file(run, "index.html");
  // The existence check can itself fail, and that ends the step before the landing page or the
  // assets are touched.
  if (!has_index) return unexpected(std::move(has_index).error());
  if (!*has_index) {
    if (auto w =
            render_to(run, "index.html.j2", shell_context(run, shell_contexts::index_context), "index.html", written);
        !w)
      return unexpected(std::move(w).error());
  }
  // Assets go last, after every rendered file has succeeded.
  if (auto w = write_assets(run, written); !w) return unexpected(std::move(w).error());
  return written;
}

PluginResult<PathList> VanillaJsCustomPlugin::app_files(BuiltinRun& run) const {
  return write_login_and_start_script(run);
}

PluginResult<GenerateResult> VanillaJsCustomPlugin::init(const JsonValue& payload,
                                                         const std::filesystem::path& output_dir) const {
  // The lambda captures this run by reference, so the asset writer given to write_scaffold writes
  // into the same output directory and path list.
  BuiltinRun run = start_run(payload, output_dir);
  return write_scaffold(run, [&](PathList& written) { return write_assets(run, written); });
}

// Unlike copy_bootstrap_icons, this drops the copied paths and reports only success or failure.
PluginResult<Unit> VanillaJsCustomPlugin::copy_assets_css(const std::filesystem::path& output_dir) const {
  auto copied = copy_asset_folder(output_dir, "css", "assets/css");
  if (!copied) return unexpected(std::move(copied).error());
  return Unit{};
}

PluginResult<PathList> VanillaJsCustomPlugin::copy_bootstrap_icons(const std::filesystem::path& output_dir) const {
  return copy_asset_folder(output_dir, "bootstrap-icons", "bootstrap-icons");
}

// `label` appears only in the copy-failure message, so the stylesheet's failure reads "copy
// assets/css failed: ..." while the folder it looks up is "css".
PluginResult<PathList> VanillaJsCustomPlugin::copy_asset_folder(const std::filesystem::path& output_dir,
                                                                std::string_view folder, std::string_view label) const {
  const EmbeddedFolder* tree = embedded::vanilla_js_custom_assets().find_folder(folder);
  if (!tree) return unexpected(fail(fmt::format("embedded assets/{} directory missing", folder)));
  auto copied = copy_embedded_dir(*tree, output_dir, fmt::format("assets/{}", folder));
  if (!copied) return unexpected(fail(fmt::format("copy {} failed: {}", label, copied.error().message())));
  return std::move(*copied);
}

}  // namespace mivora
