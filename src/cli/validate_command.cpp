#include "cli/validate_command.h"

#include "cli/command_error.h"
#include "cli/payload_report.h"
#include "cli/report.h"
#include "payload/payload_loader.h"
#include "payload/payload_path.h"
#include "plugins/registry/plugin_registry.h"
#include "project/page_file_check.h"
#include "project/plugin_id.h"
#include "validator/payload_validator.h"

namespace mivora::cli {

namespace {

// The validator's verdict with the errors of pages named like files of the application,
// those of the plugin that appConfig.plugin names (when there is one) and the overlay's.
ValidationResult with_page_file_check(ValidationResult result, const JsonValue& payload,
                                      const PluginRegistry& registry) {
  std::shared_ptr<Plugin> plugin;
  if (auto id = project::resolve_plugin_id(payload, std::nullopt)) {
    if (auto fetched = get_plugin(registry, *id)) plugin = std::move(*fetched);
  }
  std::vector<std::string> clashes = project::page_file_collisions(payload, plugin.get());
  if (clashes.empty()) return result;
  for (auto& error : clashes) result.errors.push_back(std::move(error));
  return ValidationResult::from(std::move(result.errors), std::move(result.warnings));
}

}  // namespace

HandlerResult run_validate(const std::filesystem::path& payload, std::optional<std::filesystem::path> plugins_dir) {
  auto found = resolve_payload_path(payload);
  if (!found) {
    print_payload_not_found(payload.string(), found.error());
    return HandlerResult::reported_failure();
  }

  // Plugin discovery writes its warnings about skipped plugin folders here (on standard
  // error, before the verdict). The registry then tells which files the payload's plugin
  // writes for itself, which no page may be named after.
  const PluginRegistry registry = build_plugin_registry(std::move(plugins_dir));

  auto loaded = load_payload(*found);
  if (!loaded) {
    print_error_line(command_error_message(CommandError(loaded.error())));
    return HandlerResult::reported_failure();
  }

  const ValidationResult result =
      with_page_file_check(validate_payload(*loaded, ValidationScope::App), *loaded, registry);
  print_validation_report(result);
  if (auto failure = stdout_write_failure())
    return AppError("Failed to write the validation report to standard output: " + *failure);
  return result.is_valid ? HandlerResult::success() : HandlerResult::reported_failure();
}

}  // namespace mivora::cli
