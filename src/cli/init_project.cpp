#include "cli/init_project.h"

#include <chrono>

#include "cli/progress.h"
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
                                                      Clock::time_point start) {
  auto payload = load_payload(payload_file);
  if (!payload) return unexpected(CommandError(std::move(payload).error()));

  auto plugin = get_plugin(registry, plugin_id);
  if (!plugin) return unexpected(CommandError(std::move(plugin).error()));

  auto folder = project::OutputFolder::create(output);
  if (!folder) return unexpected(CommandError::io(output, folder.error()));

  auto outcome = [&]() -> Expected<GenerateResult, CommandError> {
    // One run at a time in the folder; let go before an unused folder is removed.
    auto lock = OutputFolderLock::acquire(output);
    if (!lock) return unexpected(CommandError(std::move(lock).error()));
    OpenOutputFolder open(output);
    auto done = project::init_in_folder(*payload, **plugin, output, plugin_id);
    if (!done) return unexpected(CommandError(std::move(done).error()));
    return std::move(*done);
  }();
  if (!outcome || !outcome->success) folder->remove_if_unused();
  if (!outcome) return outcome;
  outcome->duration_ms = elapsed_ms(start);
  return std::move(*outcome);
}

}  // namespace

Expected<GenerateResult, CommandError> init_project(const PluginRegistry& registry,
                                                    const std::filesystem::path& payload_file,
                                                    const std::filesystem::path& output, const std::string& plugin_id) {
  auto spinner = start_spinner("Initializing project...");
  auto outcome = run_init_steps(registry, payload_file, output, plugin_id, Clock::now());
  spinner->finish_and_clear();
  return outcome;
}

}  // namespace mivora::cli
