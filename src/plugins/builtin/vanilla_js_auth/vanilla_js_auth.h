#pragma once

// The built-in plugin "vanilla-js-auth" ("Vanilla JS Auth", version 1.2.0): an admin-themed
// front end with an optional login, CRUD pages, dashboards and a generated homepage.
//
// Shared files: js/config.js, js/auth.js (with `auth`), js/common.js, sidebar.html, the
// default landing page index.html (never over an index.html the user wrote, nor when a page
// is the `homepage`), the theme tree under assets/ and, once some page is a dashboard, the
// dashboard runtime scripts under js/. Application files: login.html and js/login.js (with
// `auth`) and app-start.bat. Each page: "{pageId}.html" and "js/{pageId}.js", and the
// homepage's marked copy as index.html. Templates and the theme are embedded in the program.

#include <filesystem>
#include <string>
#include <string_view>

#include "json/json_value.h"
#include "plugins/builtin/builtin_plugin.h"

namespace mivora {

class VanillaJsAuthPlugin : public BuiltinPlugin {
 public:
  VanillaJsAuthPlugin();

  ValidationResult validate(const JsonValue& payload) const override;
  PluginResult<PathList> preview_files_scoped(const JsonValue& payload, const GenerateScope& scope) const override;
  PathList own_files() const override;
  // A new project without pages: js/config.js, js/auth.js (with `auth`), js/common.js, a
  // sidebar with only its Dashboard entry, the welcome page as index.html (over any existing
  // one), the theme tree, login.html and js/login.js (with `auth`) and app-start.bat. Every
  // file is replaced in place; nothing is archived.
  PluginResult<GenerateResult> init(const JsonValue& payload, const std::filesystem::path& output_dir) const override;
  bool supports_init() const override { return true; }

 protected:
  PluginResult<PathList> shared_files(BuiltinRun& run) const override;
  PluginResult<PathList> app_files(BuiltinRun& run) const override;
  // By `pageType`: absent, not text or "crud" a CRUD page; "dashboard" a dashboard page;
  // any other text "Unknown pageType: '{}'".
  PluginResult<PathList> page_files(BuiltinRun& run, const RunPage& page) const override;
  // index.html (the homepage copy, the landing page): "archive 'index.html' failed:
  // {error}"; a page's own files as every built-in plugin words it.
  std::string archive_failure(std::string_view page_id, std::string_view relative,
                              const OutputError& error) const override;

 private:
  // The theme tree written below the run's output folder as "assets/...", listed in `written`
  // by LISTED_THEME_ASSETS; "copy embedded assets failed: {error}".
  PluginResult<Unit> copy_theme_assets(const BuiltinRun& run, PathList& written) const;
  // The default landing page, unless a page is the homepage or index.html is the user's.
  PluginResult<PathList> write_landing_page(BuiltinRun& run) const;
  // js/dashboard-runtime.js and js/dashboard-grid-runtime.js, as the theme tree holds them.
  PluginResult<PathList> write_dashboard_runtime(BuiltinRun& run) const;
  PluginResult<PathList> generate_crud_page(BuiltinRun& run, const RunPage& page) const;
  // "{pageId}.html", index.html when the page is the homepage, "js/{pageId}.js"; a hint
  // among the run's warnings when no navigation entry leads to the page.
  PluginResult<PathList> generate_dashboard_page(BuiltinRun& run, const RunPage& page) const;
};

// The theme files that stand for the whole copied tree in the lists of written files.
inline constexpr std::string_view LISTED_THEME_ASSETS[] = {
    "assets/css/style.bundle.css",
    "assets/plugins/global/plugins.bundle.css",
    "assets/plugins/global/plugins.bundle.js",
    "assets/plugins/custom/datatables/datatables.bundle.css",
    "assets/plugins/custom/datatables/datatables.bundle.js",
    "assets/js/scripts.bundle.js",
    "assets/media/logos/favicon.ico",
    "assets/media/logos/default-small.svg",
};

// Whether some element of the payload's `pages` is an object whose `pageType` is exactly
// "dashboard".
bool has_dashboard_page(const JsonValue& payload);

}  // namespace mivora
