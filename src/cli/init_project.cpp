#include "cli/init_project.h"

#include <chrono>

#include "cli/progress.h"
#include "cli/report.h"
#include "output/folder_lock.h"
#include "output/folder_tree.h"
#include "payload/payload_loader.h"
#include "project/output_folder.h"
#include "project/project_init.h"

namespace mivora::cli {
namespace {

using Clock = std::chrono::steady_clock;

std::uint64_t elapsed_ms(Clock::time_point start) {
  return static_cast<std::uint64_t>(
      std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count());
}

Expected<GenerateResult, CommandError> run_init_steps(const PluginRegistry& registry,
                                                      const std::filesystem::path& payload_file,
                                                      const std::filesystem::path& output, const std::string& plugin_id,
                                                      bool fresh, Clock::time_point start,
                                                      std::optional<std::string>& lock_warning) {
  auto payload = load_payload(payload_file);
  if (!payload) return unexpected(CommandError(std::move(payload).error()));

  auto plugin = get_plugin(registry, plugin_id);
  if (!plugin) return unexpected(CommandError(std::move(plugin).error()));

  auto folder = project::OutputFolder::create(output, fresh);
  if (!folder) {
    if (fresh && folder.error() == std::errc::file_exists)
      return unexpected(CommandError(CommandError::OutputExists{output}));
    return unexpected(CommandError::io(output, folder.error()));
  }

  auto outcome = [&]() -> Expected<GenerateResult, CommandError> {
    // One run at a time in the folder, a failed run's clearing up included; let go before an
    // unused folder is removed.
    auto lock = OutputFolderLock::acquire(output);
    if (!lock) return unexpected(CommandError(std::move(lock).error()));
    if (!lock->guarded()) lock_warning = unguarded_folder_warning(output);
    if (!folder->claim(*lock)) return unexpected(CommandError(CommandError::OutputExists{output}));
    auto done = [&]() -> Expected<GenerateResult, CommandError> {
      OpenOutputFolder open(output);
      auto started = project::init_in_folder(*payload, **plugin, output, plugin_id);
      if (!started) return unexpected(CommandError(std::move(started).error()));
      return std::move(*started);
    }();
    if (!done || !done->success) folder->clear_own(*lock);
    return done;
  }();
  if (!outcome || !outcome->success) folder->remove_if_unused();
  if (!outcome) return outcome;
  outcome->duration_ms = elapsed_ms(start);
  return std::move(*outcome);
}

}  // namespace

Expected<GenerateResult, CommandError> init_project(const PluginRegistry& registry,
                                                    const std::filesystem::path& payload_file,
                                                    const std::filesystem::path& output, const std::string& plugin_id,
                                                    bool fresh) {
  auto spinner = start_spinner("Initializing project...");
  std::optional<std::string> lock_warning;
  auto outcome = run_init_steps(registry, payload_file, output, plugin_id, fresh, Clock::now(), lock_warning);
  spinner->finish_and_clear();
  if (lock_warning) print_warning_line(*lock_warning);
  return outcome;
}

}  // namespace mivora::cli
