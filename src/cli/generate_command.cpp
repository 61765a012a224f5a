#include "cli/generate_command.h"

#include <chrono>

#include "cli/end_of_run.h"
#include "cli/generate_options.h"
#include "cli/generate_summary.h"
#include "cli/generation_flow.h"
#include "cli/overlay_notices.h"
#include "cli/progress.h"
#include "cli/report.h"
#include "cli/taken_back.h"
#include "core/keep_until_exit.h"
#include "output/folder_lock.h"
#include "payload/payload_loader.h"
#include "plugins/registry/plugin_registry.h"
#include "project/output_run.h"
#include "project/overlay_keeping.h"

namespace mivora::cli {
namespace {

using Clock = std::chrono::steady_clock;

// A run that got as far as a result (the plugin's, or a refused payload's) or stopped on a
// command error.
using RunOutcome = Expected<Generated, CommandError>;

// A run from its output folder's lock to its kept or taken-back changes.
struct GenerationRun {
  RunOutcome outcome;
  // The folders a file system without advisory locks left unguarded.
  std::vector<std::filesystem::path> unguarded = {};
  EndOfRunReport success_report = {};  // made before the changes of a run that succeeded were kept
};

Generated refused(std::vector<std::string> errors) {
  Generated failed;
  failed.result.errors = std::move(errors);
  failed.result.success = false;
  return failed;
}

// Only a whole-application run without --overwrite starts a new project: its folder must
// not be there, also not as another run's that came first.
project::FolderMode folder_mode_of(const GenerateArgs& args) {
  return args.scope == "app" && !args.overwrite ? project::FolderMode::MustBeNew : project::FolderMode::MayExist;
}

// The work of a run that holds its output folder. The payload and the project's marker are
// read only now, under the locks: a run that marks or unmarks the project's app-config.json
// (auth) has either finished or not begun, so the pages written match what was read.
RunOutcome generate_in_held_folder(const GenerateArgs& args, const GenerateTarget& target,
                                   const PluginRegistry& registry, project::OutputRun& folder) {
  auto payload = load_payload(target.payload_file);
  if (!payload) return unexpected(CommandError(std::move(payload).error()));
  auto marker = project::read_project_marker(target.output);
  folder.done_reading_marker();
  if (!marker) return unexpected(CommandError(marker.error()));
  const GenerationRequest request = GenerationRequest::of(args);
  auto checked = check_payload(*payload, request, registry);
  if (!checked) return unexpected(std::move(checked).error());
  if (!checked->passed()) return refused(checked->errors_of_first_failed_checks());

  RunOutcome generated = generate_checked(*payload, *checked, target.output, request, *marker);
  // The command ends after its report: the payload goes with the process.
  keep_until_exit(std::move(*payload));
  if (generated) {
    std::vector<std::string> warnings = std::move(checked->payload_checks.warnings);
    std::vector<std::string>& own = generated->result.warnings;
    warnings.insert(warnings.end(), own.begin(), own.end());
    own = std::move(warnings);
  }
  return generated;
}

std::uint64_t elapsed_ms(Clock::time_point start) {
  return static_cast<std::uint64_t>(
      std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count());
}

// The warnings and the summary of a run that succeeded.
EndOfRunReport success_report(const Generated& generated, const std::vector<std::filesystem::path>& unguarded,
                              const GenerateTarget& target) {
  EndOfRunReport report;
  for (const std::filesystem::path& folder : unguarded) report.add_warning_line(unguarded_folder_warning(folder));
  if (!generated.missing_overlay_files.empty())
    report.add_warning_line(missing_overlay_warning(target.output, generated.missing_overlay_files));
  const GenerateResult& result = generated.result;
  report.summary = generate_success_text({result.plugin_id, result.output_dir, result.files_written, result.archived,
                                          result.warnings, result.duration_ms});
  return report;
}

// Holds the output folder, generates, then keeps every change of a run that succeeded (once
// its report is made) and takes back every change of one that did not (a new project's
// folder goes with them).
GenerationRun generate_under_lock(const GenerateArgs& args, const GenerateTarget& target,
                                  const PluginRegistry& registry, Clock::time_point start) {
  auto folder = project::OutputRun::open(target.output, folder_mode_of(args));
  if (!folder) return {.outcome = unexpected(CommandError(folder.error()))};
  GenerationRun run{.outcome = generate_in_held_folder(args, target, registry, **folder),
                    .unguarded = (*folder)->unguarded_folders()};
  keep_or_take_back(
      **folder, run.outcome, [](Generated& generated) -> GenerateResult& { return generated.result; },
      [&](Generated& generated) {
        generated.result.duration_ms = elapsed_ms(start);
        run.success_report = success_report(generated, run.unguarded, target);
      });
  return run;
}

HandlerResult report(const GenerationRun& run, const GenerateTarget& target) {
  if (run.outcome && run.outcome->result.success) {
    run.success_report.print();
    return HandlerResult::success();
  }
  for (const std::filesystem::path& folder : run.unguarded) print_warning_line(unguarded_folder_warning(folder));
  if (!run.outcome) {
    print_command_error(run.outcome.error());
  } else {
    print_generate_failure(run.outcome->result.errors);
  }
  return HandlerResult::reported_failure();
}

}  // namespace

CommandError io_error_at(const std::filesystem::path& path, const std::error_code& error) {
  return CommandError::io(path, error);
}

HandlerResult run_generate(const GenerateArgs& args, std::optional<std::filesystem::path> plugins_dir) {
  auto target = check_generate_options(args);
  if (!target) return HandlerResult::reported_failure();
  PluginRegistry registry = build_plugin_registry(std::move(plugins_dir));
  return run_generation(args, *target, registry);
}

HandlerResult run_generation(const GenerateArgs& args, const GenerateTarget& target, const PluginRegistry& registry) {
  const Clock::time_point start = Clock::now();
  auto spinner = start_spinner("Generating...");
  GenerationRun run = generate_under_lock(args, target, registry, start);
  spinner->finish_and_clear();
  return report(run, target);
}

}  // namespace mivora::cli
