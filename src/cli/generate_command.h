#pragma once

// The `generate` subcommand: checks its options, loads and validates the payload, runs the
// plugin for the whole application or one page, and prints its own summaries. Every failure
// is reported here; the result is always an exit code (0 or 1), never an AppError.

#include <filesystem>
#include <optional>
#include <string>

#include "cli/args.h"
#include "cli/handler_result.h"

namespace mivora::cli {

HandlerResult run_generate(const GenerateArgs& args,
                           std::optional<std::filesystem::path> plugins_dir);

}  // namespace mivora::cli
