/*
 * Picks the plugin id: the command-line override first, then appConfig.plugin.
 */
#include "project/plugin_id.h"

namespace mivora::project {

Expected<std::string, ProjectError> resolve_plugin_id(const JsonValue& payload,
                                                      const std::optional<std::string>& plugin_override) {
  if (plugin_override) return *plugin_override;
  const JsonValue* app_config = payload.get("appConfig");
  const JsonValue* plugin = app_config != nullptr ? app_config->get("plugin") : nullptr;
  // A plugin value that is not a string, or a missing appConfig, falls through to MissingPluginId
  // rather than a type error.
  if (plugin != nullptr && plugin->is_string()) return plugin->as_string();
  return unexpected(ProjectError(ProjectError::MissingPluginId{}));
}

}  // namespace mivora::project
