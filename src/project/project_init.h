#pragma once

// Starting a project (`init`) in an output folder that exists: the plugin writes the starting
// application and the project manifest is created, or refreshed when the folder holds one of
// the same plugin. The manifest pins the project's plugin, so init never runs over a project
// made by another plugin.

#include <filesystem>
#include <optional>
#include <string>

#include "core/expected.h"
#include "json/json_value.h"
#include "manifest/project_manifest.h"
#include "plugins/plugin.h"
#include "project/project_error.h"

namespace mivora::project {

// The manifest of `output` for an init with `plugin_id`, nothing when the folder has none.
// Fails when it cannot be read, or names another plugin: the folder is another plugin's
// project, and that is the first thing an init over it is told.
Expected<std::optional<ProjectManifest>, ProjectError> manifest_for_init(const std::filesystem::path& output,
                                                                         const std::string& plugin_id);

// Runs the plugin's init, then saves the manifest: `existing` (from manifest_for_init)
// touched, else a new one with the payload's appConfig. A plugin that refuses init ("init
// feature" or "init mode" in its message) gives a failed result with "Plugin '{}' does not
// yet support the init feature" and no manifest. The result's duration is the plugin's;
// callers measure their own.
Expected<GenerateResult, ProjectError> init_in_folder(const JsonValue& payload, const Plugin& plugin,
                                                      const std::filesystem::path& output, const std::string& plugin_id,
                                                      std::optional<ProjectManifest> existing);

}  // namespace mivora::project
