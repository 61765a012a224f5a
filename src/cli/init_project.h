#pragma once

// The working half of `init`: loads the staged starter payload, lets the plugin write the
// starting application and creates or refreshes the project manifest, under a spinner.

#include <filesystem>
#include <string>

#include "cli/command_error.h"
#include "core/expected.h"
#include "plugins/registry/plugin_registry.h"

namespace mivora::cli {

// The plugin's result with the duration measured here, or the error that aborted the run.
// A plugin that refuses init ("init feature" or "init mode" in its message) gives a failed
// result with "Plugin '{}' does not yet support the init feature" and no manifest. The
// spinner is gone before this returns.
Expected<GenerateResult, CommandError> init_project(const PluginRegistry& registry,
                                                    const std::filesystem::path& payload_file,
                                                    const std::filesystem::path& output,
                                                    const std::string& plugin_id);

}  // namespace mivora::cli
