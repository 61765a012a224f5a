#include "cli/init_project.h"

#include <chrono>

#include "cli/end_of_run.h"
#include "cli/overlay_notices.h"
#include "cli/progress.h"
#include "cli/report.h"
#include "cli/taken_back.h"
#include "output/folder_lock.h"
#include "payload/payload_loader.h"
#include "project/output_run.h"
#include "project/overlay_keeping.h"
#include "project/project_init.h"

namespace mivora::cli {
namespace {

using Clock = std::chrono::steady_clock;
using InitOutcome = Expected<GenerateResult, CommandError>;

std::uint64_t elapsed_ms(Clock::time_point start) {
  return static_cast<std::uint64_t>(
      std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count());
}

// An init from its output folder's lock to its kept or taken-back changes.
struct InitRun {
  InitOutcome outcome;
  // The folders a file system without advisory locks left unguarded.
  std::vector<std::filesystem::path> unguarded = {};
  // The overlay files a protected project lacks after a run that kept its overlay.
  std::vector<std::string> missing_overlay_files = {};
  EndOfRunReport success_report = {};  // made before the changes of a run that succeeded were kept
};

// The starting application over an installed login overlay keeps it, as a generation does:
// the overlay's files stay and every page written carries the guard. A starter payload with
// `auth` would have the plugin write a login of its own beside the overlay's, whose two
// guards send visitors from one login page to the other: refused before anything is written.
// A folder that is another plugin's project is refused first: no choice about its login
// would let the init go through.
InitRun start_keeping_overlay(const JsonValue& payload, const Plugin& plugin, const std::filesystem::path& output,
                              const std::string& plugin_id, const project::ProjectMarker& marker) {
  auto manifest = project::manifest_for_init(output, plugin_id);
  if (!manifest) return {.outcome = unexpected(CommandError(manifest.error()))};
  auto overlay = project::overlay_installed_in(output, marker);
  if (!overlay) return {.outcome = unexpected(CommandError(overlay.error()))};
  if (*overlay && payload.get("auth") != nullptr) {
    return {.outcome = unexpected(CommandError(CommandError::Refused{own_login_over_overlay_refusal(output, marker)}))};
  }
  auto started = project::generate_keeping_overlay<project::ProjectError>(*overlay, output, [&] {
    return project::init_in_folder(payload, plugin, output, plugin_id, std::move(*manifest));
  });
  if (!started) return {.outcome = unexpected(CommandError(started.error()))};
  return {.outcome = std::move(*started),
          .missing_overlay_files = *overlay ? (*overlay)->missing_files() : std::vector<std::string>()};
}

// The warnings and the summary of a run that succeeded.
EndOfRunReport success_report(const InitRun& run, const std::filesystem::path& output, const InitSummary& summary) {
  EndOfRunReport report;
  for (const std::filesystem::path& folder : run.unguarded) report.add_warning_line(unguarded_folder_warning(folder));
  if (!run.missing_overlay_files.empty())
    report.add_warning_line(missing_overlay_warning(output, run.missing_overlay_files));
  if (summary) report.summary = summary(*run.outcome);
  return report;
}

// Loads the starter payload (the run's own file), holds the output folder, starts the project
// in it, then keeps every change of a run that succeeded (once its report is made) and takes
// back every change of one that did not (a new project's folder goes with them), naming what
// could not be put back.
InitRun init_under_lock(const PluginRegistry& registry, const std::filesystem::path& payload_file,
                        const std::filesystem::path& output, const std::string& plugin_id, project::FolderMode mode,
                        Clock::time_point start, const InitSummary& summary) {
  auto payload = load_payload(payload_file);
  if (!payload) return {.outcome = unexpected(CommandError(std::move(payload).error()))};
  auto plugin = get_plugin(registry, plugin_id);
  if (!plugin) return {.outcome = unexpected(CommandError(std::move(plugin).error()))};
  auto folder = project::OutputRun::open(output, mode);
  if (!folder) return {.outcome = unexpected(CommandError(folder.error()))};

  auto marker = project::read_project_marker(output);
  (*folder)->done_reading_marker();
  InitRun run = marker ? start_keeping_overlay(*payload, **plugin, output, plugin_id, *marker)
                       : InitRun{.outcome = unexpected(CommandError(marker.error()))};
  run.unguarded = (*folder)->unguarded_folders();
  const bool kept = keep_or_take_back(
      **folder, run.outcome, [](GenerateResult& result) -> GenerateResult& { return result; },
      [&](GenerateResult& result) {
        result.duration_ms = elapsed_ms(start);
        run.success_report = success_report(run, output, summary);
      });
  if (!kept) {
    run.missing_overlay_files.clear();
    if (run.outcome) run.outcome->duration_ms = elapsed_ms(start);
  }
  return run;
}

}  // namespace

Expected<GenerateResult, CommandError> init_project(const PluginRegistry& registry,
                                                    const std::filesystem::path& payload_file,
                                                    const std::filesystem::path& output, const std::string& plugin_id,
                                                    project::FolderMode mode, const InitSummary& summary) {
  const Clock::time_point start = Clock::now();
  auto spinner = start_spinner("Initializing project...");
  InitRun run = init_under_lock(registry, payload_file, output, plugin_id, mode, start, summary);
  spinner->finish_and_clear();
  if (run.outcome && run.outcome->success) {
    run.success_report.print();
  } else {
    // Taken back: no overlay file it kept can be missing.
    for (const std::filesystem::path& folder : run.unguarded) print_warning_line(unguarded_folder_warning(folder));
  }
  return std::move(run.outcome);
}

}  // namespace mivora::cli
