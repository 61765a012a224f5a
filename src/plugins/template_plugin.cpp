/*
 * Gives TemplatePlugin its Plugin behaviour. validate accepts any payload. Each generating or
 * previewing method ignores its arguments and returns an unexpected failure whose message names
 * that method, so a caller gets an error and no file is written.
 */
#include "plugins/template_plugin.h"

namespace mivora {

PluginResult<GenerateResult> TemplatePlugin::generate(const JsonValue&, const std::filesystem::path&) const {
  // This message reads differently from the others, which all follow "Plugin does not implement
  // ...()".
  return unexpected(fail("TemplatePlugin generate() not yet implemented"));
}

// Built from two empty lists, so no payload is refused here; the failure comes only when
// generation is asked for.
ValidationResult TemplatePlugin::validate(const JsonValue&) const { return ValidationResult::from({}, {}); }

PluginResult<PathList> TemplatePlugin::preview_files(const JsonValue&) const {
  return unexpected(fail("Plugin does not implement preview_files()"));
}

PluginResult<GenerateResult> TemplatePlugin::generate_scoped(const JsonValue&, const std::filesystem::path&,
                                                             const GenerateScope&) const {
  return unexpected(fail("Plugin does not implement generate_scoped()"));
}

PluginResult<PathList> TemplatePlugin::generate_shared_files(const JsonValue&, const std::filesystem::path&) const {
  return unexpected(fail("Plugin does not implement generate_shared_files()"));
}

PluginResult<PathList> TemplatePlugin::generate_app_files(const JsonValue&, const std::filesystem::path&) const {
  return unexpected(fail("Plugin does not implement generate_app_files()"));
}

PluginResult<PathList> TemplatePlugin::generate_page_files(const JsonValue&, const JsonValue&,
                                                           const std::filesystem::path&) const {
  return unexpected(fail("Plugin does not implement generate_page_files()"));
}

PluginResult<PathList> TemplatePlugin::preview_files_scoped(const JsonValue&, const GenerateScope&) const {
  return unexpected(fail("Plugin does not implement preview_files_scoped()"));
}

}  // namespace mivora
