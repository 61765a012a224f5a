#include "cli/validate_command.h"

#include "cli/command_error.h"
#include "cli/generation_flow.h"
#include "cli/payload_report.h"
#include "cli/report.h"
#include "payload/payload_loader.h"
#include "payload/payload_path.h"
#include "plugins/registry/plugin_registry.h"

namespace mivora::cli {

HandlerResult run_validate(const std::filesystem::path& payload, std::optional<std::filesystem::path> plugins_dir) {
  auto found = resolve_payload_path(payload);
  if (!found) {
    print_payload_not_found(payload.string(), found.error());
    return HandlerResult::reported_failure();
  }

  // Plugin discovery writes its warnings about skipped plugin folders here (on standard
  // error, before the verdict). The registry then gives the payload's plugin, whose own
  // checks follow the payload's.
  const PluginRegistry registry = build_plugin_registry(std::move(plugins_dir));

  auto loaded = load_payload(*found);
  if (!loaded) {
    print_error_line(command_error_message(CommandError(loaded.error())));
    return HandlerResult::reported_failure();
  }

  // The checks `generate` makes before it writes anything: what is valid here builds there.
  auto checked = check_payload(*loaded, GenerationRequest{}, registry);
  if (!checked) {
    print_error_line(command_error_message(checked.error()));
    return HandlerResult::reported_failure();
  }
  const ValidationResult result = ValidationResult::from(checked->all_errors_found(), checked->payload_checks.warnings);
  print_validation_report(result);
  if (auto failure = stdout_write_failure())
    return AppError("Failed to write the validation report to standard output: " + *failure);
  return result.is_valid ? HandlerResult::success() : HandlerResult::reported_failure();
}

}  // namespace mivora::cli
