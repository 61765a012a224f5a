#pragma once

// The `preview` subcommand: validates the payload and lists the files its plugin would write,
// writing nothing. Returns 0 or 1, never an AppError.

#include <filesystem>
#include <optional>
#include <string>

#include "cli/args.h"
#include "cli/handler_result.h"

namespace mivora::cli {

HandlerResult run_preview(const std::filesystem::path& payload, std::optional<std::filesystem::path> plugins_dir);

}  // namespace mivora::cli
