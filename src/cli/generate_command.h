#pragma once

// The `generate` subcommand: checks its options, loads and validates the payload, runs the
// plugin for the whole application or one page, and prints its own summaries. Every failure
// is reported here; the result is always an exit code (0 or 1), never an AppError.

#include <filesystem>
#include <optional>
#include <string>
#include <system_error>

#include "cli/args.h"
#include "cli/command_error.h"
#include "cli/generate_options.h"
#include "cli/handler_result.h"
#include "plugins/registry/plugin_registry.h"

namespace mivora::cli {

HandlerResult run_generate(const GenerateArgs& args, std::optional<std::filesystem::path> plugins_dir);

// The run after the option checks, with the registry built: under the spinner, the output
// folder made or found and locked, the payload loaded and checked, the generation, its
// changes kept or (on any failure) taken back; then the summary.
HandlerResult run_generation(const GenerateArgs& args, const GenerateTarget& target, const PluginRegistry& registry);

// A failed folder creation as a command error: "I/O error at '{}': {}".
CommandError io_error_at(const std::filesystem::path& path, const std::error_code& error);

}  // namespace mivora::cli
