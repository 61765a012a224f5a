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
#include "validator/validation_result.h"

namespace mivora::cli {

HandlerResult run_generate(const GenerateArgs& args, std::optional<std::filesystem::path> plugins_dir);

// The run after the option checks, with the registry built: loading and validating the
// payload, the plugin's checks and generation under the spinner, then the summary.
HandlerResult run_generation(const GenerateArgs& args, const GenerateTarget& target, const PluginRegistry& registry);

// A failed folder creation as a command error: "I/O error at '{}': {}".
CommandError io_error_at(const std::filesystem::path& path, const std::error_code& error);

// "form", "datatable" and "shared" name their scope; every other text is the app scope.
ValidationScope validation_scope_of(const std::string& scope);

}  // namespace mivora::cli
