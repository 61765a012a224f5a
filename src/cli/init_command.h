#pragma once

// The `init` subcommand: a new project from a plugin's scaffold, from the options or from
// interactive prompts. Returns 0, 1 after reporting, or an AppError left to the caller.

#include <filesystem>
#include <optional>
#include <string>

#include "cli/args.h"
#include "cli/handler_result.h"
#include "cli/init_settings.h"
#include "plugins/registry/plugin_registry.h"

namespace mivora::cli {

HandlerResult run_init(const InitArgs& args, std::optional<std::filesystem::path> plugins_dir);

// The run once the settings are settled and the starter payload is staged: the plugin's
// init support, init_project, and the summary.
HandlerResult init_with_registry(const ProjectSettings& settings, const std::filesystem::path& payload_file,
                                 const PluginRegistry& registry);

}  // namespace mivora::cli
