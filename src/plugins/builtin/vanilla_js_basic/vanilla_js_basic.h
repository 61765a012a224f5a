#pragma once

// The built-in plugin "vanilla-js-basic" ("Vanilla JS Basic", version 1.0.0): a plain static
// front end on jQuery and DataTables. It writes js/common.js and css/global-list.css (the
// shared files), index.html and app-start.bat (the application files) and, for every page,
// "{pageId}.html" with its script "js/{pageId}.js". Every template and the stylesheet are
// embedded in the program.

#include "json/json_value.h"
#include "plugins/builtin/builtin_plugin.h"

namespace mivora {

class VanillaJsBasicPlugin : public BuiltinPlugin {
 public:
  VanillaJsBasicPlugin();

  ValidationResult validate(const JsonValue& payload) const override;
  PluginResult<PathList> preview_files_scoped(const JsonValue& payload, const GenerateScope& scope) const override;
  PathList own_files() const override;
  // init, supports_init and archive_page_files keep the interface defaults: this plugin
  // creates no projects of its own.

 protected:
  PluginResult<PathList> shared_files(BuiltinRun& run) const override;
  PluginResult<PathList> app_files(BuiltinRun& run) const override;
  PluginResult<PathList> page_files(BuiltinRun& run, const RunPage& page) const override;
  // "archive page files failed: {error}".
  std::string archive_failure(std::string_view page_id, std::string_view relative,
                              const OutputError& error) const override;
};

}  // namespace mivora
