#include "cli/generate_command.h"

#include <chrono>

#include "cli/generate_options.h"
#include "cli/generate_summary.h"
#include "cli/not_available.h"
#include "cli/progress.h"
#include "cli/report.h"
#include "payload/payload_loader.h"
#include "validator/payload_validator.h"

namespace mivora::cli {
namespace {

// The errors of a failed validation: the run ends with the failure summary.
struct ValidationFailure {
  std::vector<std::string> errors;
};

using RunOutcome = std::variant<CommandError, ValidationFailure>;

RunOutcome generate_after_checks(const GenerateArgs& args, const GenerateTarget& target) {
  auto payload = load_payload(target.payload_file);
  if (!payload) return std::move(payload).error();

  ValidationResult validation =
      validate_payload(*payload, validation_scope_of(args.scope), args.page.value_or(std::string()));
  if (!validation.is_valid) return ValidationFailure{std::move(validation.errors)};

  auto plugin_id = resolve_plugin_id(*payload, args.plugin);
  if (!plugin_id) return std::move(plugin_id).error();

  return CommandError(PluginError(PluginError::NotFound{*plugin_id}));
}

}  // namespace

Expected<std::string, CommandError> resolve_plugin_id(const JsonValue& payload,
                                                      const std::optional<std::string>& plugin_override) {
  if (plugin_override) return *plugin_override;
  if (const JsonValue* app_config = payload.get("appConfig")) {
    if (const JsonValue* plugin = app_config->get("plugin"); plugin && plugin->is_string()) {
      return plugin->as_string();
    }
  }
  return unexpected(CommandError::missing_argument("appConfig.plugin not found and plugin_override is not set"));
}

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
  (void)plugins_dir;

  auto spinner = start_spinner("Generating...");
  RunOutcome outcome = generate_after_checks(args, *target);
  spinner->finish_and_clear();

  if (auto* failure = std::get_if<ValidationFailure>(&outcome)) {
    print_generate_failure(failure->errors);
    return HandlerResult::reported_failure();
  }
  print_error_line(command_error_message(std::get<CommandError>(outcome)));
  return HandlerResult::reported_failure();
}

}  // namespace mivora::cli
