/*
 * Runs `init` in an existing folder in two steps. manifest_for_init first reads the folder's
 * manifest and refuses another plugin's project. init_in_folder then runs the plugin and saves the
 * manifest it was handed, touched, or else a new one. A plugin refusing init is reported as a
 * failed result, not as an error.
 */
#include "project/project_init.h"

#include <fmt/format.h>

namespace mivora::project {
namespace {

// A plugin saying it has no init of its own, in the words plugins use for that.
bool is_init_refusal(const PluginError& error) {
  // Only LoadFailed errors are read, and the test is a plain substring search of their message.
  const auto* failed = error.as<PluginError::LoadFailed>();
  return failed != nullptr && (failed->message.find("init feature") != std::string::npos ||
                               failed->message.find("init mode") != std::string::npos);
}

}  // namespace

Expected<std::optional<ProjectManifest>, ProjectError> manifest_for_init(const std::filesystem::path& output,
                                                                         const std::string& plugin_id) {
  auto existing = load_manifest(output);
  if (!existing) return unexpected(ProjectError(std::move(existing).error()));
  // A folder without a manifest passes; only one naming a different plugin is refused.
  if (*existing) {
    if (auto same = check_manifest_plugin((*existing)->plugin_id, plugin_id); !same) {
      return unexpected(ProjectError(std::move(same).error()));
    }
  }
  return std::move(*existing);
}

Expected<GenerateResult, ProjectError> init_in_folder(const JsonValue& payload, const Plugin& plugin,
                                                      const std::filesystem::path& output, const std::string& plugin_id,
                                                      std::optional<ProjectManifest> existing) {
  auto result = plugin.init(payload, output);
  if (!result) {
    // Any other plugin error is passed on unchanged.
    if (!is_init_refusal(result.error())) return unexpected(ProjectError(std::move(result).error()));
    GenerateResult refused;
    refused.plugin_id = plugin_id;
    refused.output_dir = output.string();
    refused.errors = {fmt::format("Plugin '{}' does not yet support the init feature", plugin_id)};
    refused.success = false;
    // The manifest is neither written nor touched for a refused init.
    return refused;
  }

  ProjectManifest manifest;
  if (existing) {
    manifest = std::move(*existing);
  } else {
    const JsonValue* app_config = payload.get("appConfig");
    // Without appConfig in the payload, the new manifest is made from an empty object.
    manifest = new_manifest(plugin_id, app_config != nullptr ? *app_config : JsonValue(JsonObject{}));
  }
  // Saved only after the plugin's init succeeded, so a failing init leaves the manifest as it was.
  touch_manifest(manifest);
  if (auto saved = save_manifest(output, manifest); !saved) {
    return unexpected(ProjectError(std::move(saved).error()));
  }
  return std::move(*result);
}

}  // namespace mivora::project
