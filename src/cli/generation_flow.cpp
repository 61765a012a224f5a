/*
 * Checks a loaded payload and then generates from it. check_payload runs the payload's own checks
 * and resolves its plugin from the registry, and once those checks pass it adds the plugin's
 * checks and the page-name clashes into one CheckedPayload. The two error accessors pick which of
 * these errors a caller reports. generate_checked expects a payload whose checks passed, so the
 * plugin is set. It first looks up the login overlay, which may refuse the run, and then runs
 * either the form-scope page build or the plugin's whole build inside generate_keeping_overlay.
 */
#include "cli/generation_flow.h"

#include <utility>

#include "cli/overlay_notices.h"
#include "project/form_scope.h"
#include "project/overlay_keeping.h"
#include "project/page_file_check.h"
#include "project/plugin_id.h"
#include "validator/payload_validator.h"

namespace mivora::cli {

GenerationRequest GenerationRequest::of(const GenerateArgs& args) {
  return {.scope = args.scope, .page = args.page, .plugin = args.plugin, .skip_shared = args.skip_shared};
}

// Matching is exact and case-sensitive, so "Form" or "" falls through to the app scope.
ValidationScope validation_scope_of(const std::string& scope) {
  if (scope == "form") return ValidationScope::Form;
  if (scope == "datatable") return ValidationScope::Datatable;
  if (scope == "shared") return ValidationScope::Shared;
  return ValidationScope::App;
}

namespace {

// `first` arrives as a copy, so appending never touches the caller's vectors.
std::vector<std::string> joined(std::vector<std::string> first, const std::vector<std::string>& second) {
  first.insert(first.end(), second.begin(), second.end());
  return first;
}

}  // namespace

std::vector<std::string> CheckedPayload::errors_of_first_failed_checks() const {
  // When the payload's own checks fail, the plugin's checks never ran, and the clashes are left
  // out of this list.
  if (!payload_checks.is_valid) return payload_checks.errors;
  return joined(plugin_errors, page_name_clashes);
}

std::vector<std::string> CheckedPayload::all_errors_found() const {
  // With an invalid payload this gives the payload errors followed by the clashes; otherwise it
  // gives the same list as errors_of_first_failed_checks.
  if (!payload_checks.is_valid) return joined(payload_checks.errors, page_name_clashes);
  return errors_of_first_failed_checks();
}

namespace {

// The payload's plugin: --plugin, else appConfig.plugin, fetched from the registry.
Expected<std::pair<std::string, std::shared_ptr<Plugin>>, CommandError> plugin_of(const JsonValue& payload,
                                                                                  const GenerationRequest& request,
                                                                                  const PluginRegistry& registry) {
  // Either failure, an unresolved id or a plugin the registry lacks, is wrapped as a CommandError.
  auto id = project::resolve_plugin_id(payload, request.plugin);
  if (!id) return unexpected(CommandError(std::move(id).error()));
  auto plugin = get_plugin(registry, *id);
  if (!plugin) return unexpected(CommandError(std::move(plugin).error()));
  return std::pair(std::move(*id), std::move(*plugin));
}

}  // namespace

Expected<CheckedPayload, CommandError> check_payload(const JsonValue& payload, const GenerationRequest& request,
                                                     const PluginRegistry& registry) {
  CheckedPayload checked;
  checked.payload_checks =
      validate_payload(payload, validation_scope_of(request.scope), request.page.value_or(std::string()));
  // The plugin is resolved before validity is known so that clash detection can use it even for an
  // invalid payload. A failure to resolve it only ends the check once the payload has passed.
  auto plugin = plugin_of(payload, request, registry);
  if (!checked.payload_checks.is_valid) {
    // A payload refused by its own checks is shown to no plugin; which pages clash with the
    // application's files is told all the same, as far as its plugin is known.
    checked.page_name_clashes = project::page_file_collisions(payload, plugin ? plugin->second.get() : nullptr);
    return checked;
  }
  if (!plugin) return unexpected(std::move(plugin).error());
  checked.plugin_id = std::move(plugin->first);
  checked.plugin = std::move(plugin->second);
  // Only the errors of the plugin's own validation are kept.
  checked.plugin_errors = checked.plugin->validate(payload).errors;
  checked.page_name_clashes = project::page_file_collisions(payload, checked.plugin.get());
  return checked;
}

Expected<Generated, CommandError> generate_checked(const JsonValue& payload, const CheckedPayload& checked,
                                                   const std::filesystem::path& output,
                                                   const GenerationRequest& request,
                                                   const project::ProjectMarker& marker) {
  using Outcome = Expected<GenerateResult, CommandError>;
  // The overlay is looked up before the generation callback runs, so an overlay file that cannot
  // be read fails the run before anything is written.
  auto found = project::overlay_for_generation(payload, output, marker);
  if (!found) return unexpected(CommandError(found.error()));
  if (found->own_login_over_overlay) {
    return unexpected(CommandError(CommandError::Refused{payload_login_over_overlay_refusal(output, marker)}));
  }
  const std::optional<project::KeptOverlay>& overlay = found->kept;
  // The lambda is the generation itself; generate_keeping_overlay runs it with the overlay it was
  // given and hands back its result or error.
  auto result = project::generate_keeping_overlay<CommandError>(overlay, output, [&]() -> Outcome {
    // Only the exact scope "form" builds a single page with `page` and `skip_shared`; every other
    // scope calls the plugin's whole-application generate.
    if (request.scope == "form") {
      auto page = project::generate_form_scope(payload, output, checked.plugin_id, *checked.plugin, request.page,
                                               request.skip_shared);
      if (!page) return unexpected(CommandError(std::move(page).error()));
      return std::move(*page);
    }
    auto whole = checked.plugin->generate(payload, output);
    if (!whole) return unexpected(CommandError(std::move(whole).error()));
    return std::move(*whole);
  });
  if (!result) return unexpected(std::move(result).error());
  // Missing overlay files are reported only when an overlay was kept; otherwise the list is empty.
  return Generated{.result = std::move(*result),
                   .missing_overlay_files = overlay ? overlay->missing_files() : std::vector<std::string>()};
}

}  // namespace mivora::cli
