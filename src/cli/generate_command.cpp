#include "cli/generate_command.h"

#include <chrono>

#include "cli/generate_options.h"
#include "cli/generate_summary.h"
#include "cli/progress.h"
#include "cli/report.h"
#include "core/keep_until_exit.h"
#include "output/folder_lock.h"
#include "output/folder_tree.h"
#include "payload/payload_loader.h"
#include "plugins/registry/plugin_registry.h"
#include "project/form_scope.h"
#include "project/output_folder.h"
#include "project/overlay_keeping.h"
#include "project/page_file_check.h"
#include "project/plugin_id.h"
#include "validator/payload_validator.h"

namespace mivora::cli {
namespace {

using Clock = std::chrono::steady_clock;

// A run that got as far as a result (the plugin's, or a failed validation's) or stopped
// on a command error.
using RunOutcome = Expected<GenerateResult, CommandError>;

GenerateResult validation_failure(std::vector<std::string> errors) {
  GenerateResult failed;
  failed.errors = std::move(errors);
  failed.success = false;
  return failed;
}

// Everything between the spinner's start and the report.
RunOutcome generate_after_checks(const GenerateArgs& args, const GenerateTarget& target, const PluginRegistry& registry,
                                 Clock::time_point start, std::optional<std::string>& lock_warning) {
  auto payload = load_payload(target.payload_file);
  if (!payload) return unexpected(CommandError(std::move(payload).error()));

  ValidationResult validation =
      validate_payload(*payload, validation_scope_of(args.scope), args.page.value_or(std::string()));
  if (!validation.is_valid) return validation_failure(std::move(validation.errors));

  auto plugin_id = project::resolve_plugin_id(*payload, args.plugin);
  if (!plugin_id) return unexpected(CommandError(std::move(plugin_id).error()));
  auto plugin = get_plugin(registry, *plugin_id);
  if (!plugin) return unexpected(CommandError(std::move(plugin).error()));

  ValidationResult plugin_validation = (*plugin)->validate(*payload);
  std::vector<std::string> plugin_errors = std::move(plugin_validation.errors);
  for (auto& error : project::page_file_collisions(*payload, plugin->get())) plugin_errors.push_back(std::move(error));
  if (!plugin_errors.empty()) return validation_failure(std::move(plugin_errors));

  // Only a whole-application run without --overwrite starts a new project: its folder must
  // not be there, also not as another run's that came first.
  const bool fresh = args.scope == "app" && !args.overwrite;
  auto folder = project::OutputFolder::create(target.output, fresh);
  if (!folder) {
    if (fresh && folder.error() == std::errc::file_exists)
      return unexpected(CommandError(CommandError::OutputExists{target.output}));
    return unexpected(io_error_at(target.output, folder.error()));
  }

  const bool single_page = args.scope == "form";
  auto result = [&]() -> RunOutcome {
    // One run at a time in the folder, for the whole of the generation and the manifest's
    // reading and saving, and of a failed run's clearing up; let go before an unused folder
    // is removed.
    auto lock = OutputFolderLock::acquire(target.output);
    if (!lock) return unexpected(CommandError(std::move(lock).error()));
    if (!lock->guarded()) lock_warning = unguarded_folder_warning(target.output);
    if (!folder->claim(*lock)) return unexpected(CommandError(CommandError::OutputExists{target.output}));
    auto outcome = [&]() -> RunOutcome {
      OpenOutputFolder open(target.output);
      return project::generate_keeping_overlay<CommandError>(*payload, target.output, [&]() -> RunOutcome {
        if (single_page) {
          auto page =
              project::generate_form_scope(*payload, target.output, *plugin_id, **plugin, args.page, args.skip_shared);
          if (!page) return unexpected(CommandError(std::move(page).error()));
          return std::move(*page);
        }
        auto whole = (*plugin)->generate(*payload, target.output);
        if (!whole) return unexpected(CommandError(std::move(whole).error()));
        return std::move(*whole);
      });
    }();
    if (!outcome || !outcome->success) folder->clear_own(*lock);
    return outcome;
  }();
  if (!result || !result->success) folder->remove_if_unused();
  // The command ends after its report: the payload goes with the process.
  keep_until_exit(std::move(*payload));
  if (!result) return result;

  std::vector<std::string> warnings = std::move(validation.warnings);
  warnings.insert(warnings.end(), result->warnings.begin(), result->warnings.end());
  result->warnings = std::move(warnings);
  result->duration_ms =
      static_cast<std::uint64_t>(std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count());
  return result;
}

}  // namespace

CommandError io_error_at(const std::filesystem::path& path, const std::error_code& error) {
  return CommandError::io(path, error);
}

ValidationScope validation_scope_of(const std::string& scope) {
  if (scope == "form") return ValidationScope::Form;
  if (scope == "datatable") return ValidationScope::Datatable;
  if (scope == "shared") return ValidationScope::Shared;
  return ValidationScope::App;
}

HandlerResult run_generate(const GenerateArgs& args, std::optional<std::filesystem::path> plugins_dir) {
  auto target = check_generate_options(args);
  if (!target) return HandlerResult::reported_failure();
  PluginRegistry registry = build_plugin_registry(std::move(plugins_dir));
  return run_generation(args, *target, registry);
}

HandlerResult run_generation(const GenerateArgs& args, const GenerateTarget& target, const PluginRegistry& registry) {
  auto spinner = start_spinner("Generating...");
  std::optional<std::string> lock_warning;
  RunOutcome outcome = generate_after_checks(args, target, registry, Clock::now(), lock_warning);
  spinner->finish_and_clear();
  if (lock_warning) print_warning_line(*lock_warning);

  if (!outcome) {
    if (outcome.error().as<CommandError::OutputExists>()) {
      print_output_exists(target.output.string());
    } else {
      print_error_line(command_error_message(outcome.error()));
    }
    return HandlerResult::reported_failure();
  }
  const GenerateResult& result = *outcome;
  if (!result.success) {
    print_generate_failure(result.errors);
    return HandlerResult::reported_failure();
  }
  print_generate_success({result.plugin_id, result.output_dir, result.files_written, result.archived, result.warnings,
                          result.duration_ms});
  return HandlerResult::success();
}

}  // namespace mivora::cli
