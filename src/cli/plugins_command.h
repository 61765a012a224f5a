#pragma once

// The `plugins` subcommand: list, inspect or scaffold, as chosen by args.command.
// Returns 0, 1 after reporting, or an AppError left to the caller.

#include <filesystem>
#include <optional>
#include <string>

#include "cli/args.h"
#include "cli/handler_result.h"

namespace mivora::cli {

HandlerResult run_plugins(const PluginsArgs& args, std::optional<std::filesystem::path> plugins_dir);

}  // namespace mivora::cli
