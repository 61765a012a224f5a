#pragma once

// The `init` subcommand: a new project from a plugin's scaffold, from the options or from
// interactive prompts. Returns 0, 1 after reporting, or an AppError left to the caller.

#include <filesystem>
#include <optional>
#include <string>

#include "cli/args.h"
#include "cli/handler_result.h"

namespace mivora::cli {

HandlerResult run_init(const InitArgs& args, std::optional<std::filesystem::path> plugins_dir);

}  // namespace mivora::cli
