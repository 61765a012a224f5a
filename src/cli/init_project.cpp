#include "cli/init_project.h"

#include <chrono>

#include "cli/progress.h"
#include "cli/report.h"
#include "output/folder_lock.h"
#include "payload/payload_loader.h"
#include "project/output_run.h"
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
  bool guarded = true;  // false on a file system without advisory locks
};

// Loads the starter payload (the run's own file), holds the output folder, starts the project
// in it, then keeps every change of a run that succeeded and takes back every change of one
// that did not (a new project's folder goes with them).
InitRun init_under_lock(const PluginRegistry& registry, const std::filesystem::path& payload_file,
                        const std::filesystem::path& output, const std::string& plugin_id, project::FolderMode mode) {
  auto payload = load_payload(payload_file);
  if (!payload) return {.outcome = unexpected(CommandError(std::move(payload).error()))};
  auto plugin = get_plugin(registry, plugin_id);
  if (!plugin) return {.outcome = unexpected(CommandError(std::move(plugin).error()))};
  auto folder = project::OutputRun::open(output, mode);
  if (!folder) return {.outcome = unexpected(CommandError(folder.error()))};

  auto started = project::init_in_folder(*payload, **plugin, output, plugin_id);
  InitRun run{.outcome = started ? InitOutcome(std::move(*started)) : unexpected(CommandError(started.error())),
              .guarded = (*folder)->guarded()};
  if (run.outcome && run.outcome->success) {
    (*folder)->keep();
  } else {
    (*folder)->take_back();
  }
  return run;
}

}  // namespace

Expected<GenerateResult, CommandError> init_project(const PluginRegistry& registry,
                                                    const std::filesystem::path& payload_file,
                                                    const std::filesystem::path& output, const std::string& plugin_id,
                                                    project::FolderMode mode) {
  const Clock::time_point start = Clock::now();
  auto spinner = start_spinner("Initializing project...");
  InitRun run = init_under_lock(registry, payload_file, output, plugin_id, mode);
  if (run.outcome) run.outcome->duration_ms = elapsed_ms(start);
  spinner->finish_and_clear();
  if (!run.guarded) print_warning_line(unguarded_folder_warning(output));
  return std::move(run.outcome);
}

}  // namespace mivora::cli
