#include "cli/init_project.h"

#include <fmt/format.h>

#include <chrono>

#include "project/output_folder.h"
#include "cli/progress.h"
#include "manifest/project_manifest.h"
#include "payload/payload_loader.h"

namespace mivora::cli {
namespace {

using Clock = std::chrono::steady_clock;

std::uint64_t elapsed_ms(Clock::time_point start) {
  return static_cast<std::uint64_t>(
      std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count());
}

// A plugin saying it has no init of its own, in the words plugins use for that.
bool is_init_refusal(const PluginError& error) {
  const auto* failed = error.as<PluginError::LoadFailed>();
  return failed != nullptr && (failed->message.find("init feature") != std::string::npos ||
                               failed->message.find("init mode") != std::string::npos);
}

// The steps that work inside the output folder, once it exists.
Expected<GenerateResult, CommandError> init_in_folder(const JsonValue& payload, const Plugin& plugin,
                                                      const std::filesystem::path& output,
                                                      const std::string& plugin_id, Clock::time_point start) {
  auto existing = load_manifest(output);
  if (!existing) return unexpected(CommandError(std::move(existing).error()));
  if (*existing) {
    if (auto same = check_manifest_plugin((*existing)->plugin_id, plugin_id); !same) {
      return unexpected(CommandError(std::move(same).error()));
    }
  }

  auto result = plugin.init(payload, output);
  if (!result) {
    if (!is_init_refusal(result.error())) return unexpected(CommandError(std::move(result).error()));
    GenerateResult refused;
    refused.plugin_id = plugin_id;
    refused.output_dir = output.string();
    refused.errors = {fmt::format("Plugin '{}' does not yet support the init feature", plugin_id)};
    refused.duration_ms = elapsed_ms(start);
    refused.success = false;
    return refused;
  }

  ProjectManifest manifest;
  if (*existing) {
    manifest = std::move(**existing);
  } else {
    const JsonValue* app_config = payload.get("appConfig");
    manifest = new_manifest(plugin_id, app_config != nullptr ? *app_config : JsonValue(JsonObject{}));
  }
  touch_manifest(manifest);
  if (auto saved = save_manifest(output, manifest); !saved) {
    return unexpected(CommandError(std::move(saved).error()));
  }

  result->duration_ms = elapsed_ms(start);
  return std::move(*result);
}

Expected<GenerateResult, CommandError> run_init_steps(const PluginRegistry& registry,
                                                      const std::filesystem::path& payload_file,
                                                      const std::filesystem::path& output,
                                                      const std::string& plugin_id, Clock::time_point start) {
  auto payload = load_payload(payload_file);
  if (!payload) return unexpected(CommandError(std::move(payload).error()));

  auto plugin = get_plugin(registry, plugin_id);
  if (!plugin) return unexpected(CommandError(std::move(plugin).error()));

  auto folder = project::OutputFolder::create(output);
  if (!folder) return unexpected(CommandError::io(output, folder.error()));

  auto outcome = init_in_folder(*payload, **plugin, output, plugin_id, start);
  if (!outcome || !outcome->success) folder->remove_if_unused();
  return outcome;
}

}  // namespace

Expected<GenerateResult, CommandError> init_project(const PluginRegistry& registry,
                                                    const std::filesystem::path& payload_file,
                                                    const std::filesystem::path& output,
                                                    const std::string& plugin_id) {
  auto spinner = start_spinner("Initializing project...");
  auto outcome = run_init_steps(registry, payload_file, output, plugin_id, Clock::now());
  spinner->finish_and_clear();
  return outcome;
}

}  // namespace mivora::cli
