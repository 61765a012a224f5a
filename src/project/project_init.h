#pragma once

// Starting a project (`init`) in an output folder that exists: the plugin writes the starting
// application and the project manifest is created, or refreshed when the folder holds one of
// the same plugin. The manifest pins the project's plugin, so init never runs over a project
// made by another plugin.

#include <filesystem>
#include <string>

#include "core/expected.h"
#include "json/json_value.h"
#include "plugins/plugin.h"
#include "project/project_error.h"

namespace mivora::project {

// Checks the folder's manifest (another plugin's refuses before the plugin runs), runs the
// plugin's init, then saves the manifest: the existing one touched, else a new one with the
// payload's appConfig. A plugin that refuses init ("init feature" or "init mode" in its
// message) gives a failed result with "Plugin '{}' does not yet support the init feature" and
// no manifest. The result's duration is the plugin's; callers measure their own.
Expected<GenerateResult, ProjectError> init_in_folder(const JsonValue& payload, const Plugin& plugin,
                                                      const std::filesystem::path& output,
                                                      const std::string& plugin_id);

}  // namespace mivora::project
