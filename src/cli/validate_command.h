#pragma once

// The `validate` subcommand: finds, loads and validates the payload and prints the verdict
// box with every error and warning. Returns 0 (valid) or 1, never an AppError.

#include <filesystem>
#include <optional>
#include <string>

#include "cli/args.h"
#include "cli/handler_result.h"

namespace mivora::cli {

HandlerResult run_validate(const std::filesystem::path& payload, std::optional<std::filesystem::path> plugins_dir);

}  // namespace mivora::cli
