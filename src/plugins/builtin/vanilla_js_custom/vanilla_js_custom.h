#pragma once

// The built-in plugin "vanilla-js-custom" ("Vanilla JS Custom", version 1.0.0): a plain
// static front end with its own stylesheet, Bootstrap Icons, a permission-aware sidebar and,
// for a payload with `auth`, a login page. It writes the configuration, session and common
// scripts, the sidebar fragment, the landing page and the assets (the shared files), the
// login pair and app-start.bat (the application files) and, for every page,
// "{pageId}.html" with its script "js/{pageId}.js".

#include <filesystem>
#include <string_view>

#include "json/json_value.h"
#include "plugins/builtin/builtin_plugin.h"

namespace mivora {

class VanillaJsCustomPlugin : public BuiltinPlugin {
 public:
  VanillaJsCustomPlugin();

  ValidationResult validate(const JsonValue& payload) const override;
  PluginResult<PathList> preview_files_scoped(const JsonValue& payload, const GenerateScope& scope) const override;
  PathList own_files() const override;
  // A new project without pages: js/config.js, js/auth.js (with `auth`), js/common.js, a
  // sidebar with only its Dashboard entry, the welcome page as index.html (over any existing
  // one), the stylesheet and Bootstrap Icons, login.html and js/login.js (with `auth`) and
  // app-start.bat. Every file is replaced in place; nothing is archived.
  PluginResult<GenerateResult> init(const JsonValue& payload, const std::filesystem::path& output_dir) const override;
  bool supports_init() const override { return true; }

  // The list stylesheet, written to "assets/css" (overwriting, never archiving).
  PluginResult<Unit> copy_assets_css(const std::filesystem::path& output_dir) const;
  // The Bootstrap Icons stylesheet and fonts, written to "assets/bootstrap-icons" in the
  // layout the stylesheet refers to them by; the paths written, in order.
  PluginResult<PathList> copy_bootstrap_icons(const std::filesystem::path& output_dir) const;

 protected:
  PluginResult<PathList> shared_files(BuiltinRun& run) const override;
  PluginResult<PathList> app_files(BuiltinRun& run) const override;
  PluginResult<PathList> page_files(BuiltinRun& run, const RunPage& page) const override;

 private:
  // The stylesheet (listed as its one file) and the Bootstrap Icons files, listed in `written`.
  PluginResult<Unit> write_assets(const BuiltinRun& run, PathList& written) const;
  // Writes the asset folder `folder` to "assets/{folder}": "embedded assets/{folder}
  // directory missing", or "copy {label} failed: {error}".
  PluginResult<PathList> copy_asset_folder(const std::filesystem::path& output_dir, std::string_view folder,
                                           std::string_view label) const;
};

}  // namespace mivora
