#pragma once

// The two steps of every command that builds from a loaded payload, in their order: check
// it, then generate from it. `validate` runs the first, `generate` both, so that a payload
// `validate` calls valid is one `generate` builds. Each command loads the payload itself
// (`generate` only once it holds its output folder).
//
// Checking is the payload's own checks (validate_payload) for the run's scope and page, then,
// once they pass, its plugin's: the plugin named by --plugin or else by appConfig.plugin,
// fetched from the registry, and that plugin's own checks together with the page names that
// would overwrite the application's own files.

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "cli/args.h"
#include "cli/command_error.h"
#include "core/expected.h"
#include "json/json_value.h"
#include "plugins/generate_types.h"
#include "plugins/plugin.h"
#include "plugins/registry/plugin_registry.h"
#include "project/overlay_keeping.h"
#include "validator/validation_result.h"

namespace mivora::cli {

// What is to be built: the whole application or one page ("form"), with which plugin.
struct GenerationRequest {
  std::string scope = "app";          // "form": the one page `page`
  std::optional<std::string> page;    // checked against the payload in the form scope
  std::optional<std::string> plugin;  // else appConfig.plugin
  bool skip_shared = false;           // a single page without the shared files

  static GenerationRequest of(const GenerateArgs& args);
};

// A payload's verdict, and the plugin that builds it once the payload's own checks pass.
struct CheckedPayload {
  ValidationResult payload_checks;         // the payload's own errors and warnings
  std::vector<std::string> plugin_errors;  // the plugin's own checks, run only when those pass
  // Pages named like a file of the application itself (the plugin's, when it is known, and
  // the login overlay's).
  std::vector<std::string> page_name_clashes;
  std::string plugin_id;  // set when the payload's own checks pass
  std::shared_ptr<Plugin> plugin;

  // The errors of the first checks that failed: the payload's own, else its plugin's and the
  // page name clashes. What stops a generation.
  std::vector<std::string> errors_of_first_failed_checks() const;
  // Every error found: the same, but the page name clashes follow the payload's own errors
  // too, so that a look at a payload tells all it can.
  std::vector<std::string> all_errors_found() const;
  bool passed() const { return payload_checks.is_valid && plugin_errors.empty() && page_name_clashes.empty(); }
};

// "form", "datatable" and "shared" name their scope; every other text is the app scope.
ValidationScope validation_scope_of(const std::string& scope);

// Checks `payload` for `request`. Fails when the payload passes its own checks but names no
// plugin, or one the registry does not hold.
Expected<CheckedPayload, CommandError> check_payload(const JsonValue& payload, const GenerationRequest& request,
                                                     const PluginRegistry& registry);

// A generation that ran to its result, and what it found of the login overlay.
struct Generated {
  GenerateResult result;
  // The overlay files a project the payload marks protected lacks (its pages then load a
  // guard that is not there); empty for an unprotected project.
  std::vector<std::string> missing_overlay_files;
};

// Generates a payload that passed its checks into `output`: the whole application, or the
// one page with the project manifest's bookkeeping. An installed login overlay is kept (its
// files stay, every page written carries its guard) when the payload, the folder or the
// project's `marker` says it is installed (project::overlay_for_generation); an overlay file
// that cannot be read fails the run before anything is written, and so does a payload with
// a login of its own over a folder that holds the overlay's.
Expected<Generated, CommandError> generate_checked(const JsonValue& payload, const CheckedPayload& checked,
                                                   const std::filesystem::path& output,
                                                   const GenerationRequest& request,
                                                   const project::ProjectMarker& marker);

}  // namespace mivora::cli
