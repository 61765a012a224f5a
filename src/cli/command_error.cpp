/*
 * Turns the errors of the project and payload layers into CommandError variants and renders any
 * CommandError as one line of text. The two private helpers feed the converting constructors.
 * command_error_message visits the variant for the main text, then appends one clause for each
 * path the failed run could not put back.
 */
#include "cli/command_error.h"

#include <fmt/format.h>
#include <fmt/ranges.h>

#include "output/change_journal.h"

namespace mivora {

namespace {

// Each ProjectError alternative maps to a CommandError variant through this visitor: plugin,
// manifest and output failures keep their wrapped error, and an existing folder keeps its path.
// std::visit needs an overload for every alternative, so a new ProjectError alternative stops the
// build until it is mapped here.
CommandError::Variant from_project(const project::ProjectError& error) {
  using project::ProjectError;
  struct Mapping {
    CommandError::Variant operator()(const PluginError& e) const { return CommandError::PluginFailure{e}; }
    CommandError::Variant operator()(const ManifestError& e) const { return CommandError::Manifest{e}; }
    CommandError::Variant operator()(const OutputError& e) const { return CommandError::Output{e}; }
    CommandError::Variant operator()(const ProjectError::OutputExists& e) const {
      return CommandError::OutputExists{e.path};
    }
    CommandError::Variant operator()(ProjectError::MissingPageId) const {
      return CommandError::MissingArgument{"page_id required for form scope"};
    }
    CommandError::Variant operator()(const ProjectError::Refused& e) const { return CommandError::Refused{e.message}; }
    CommandError::Variant operator()(ProjectError::MissingPluginId) const {
      return CommandError::MissingArgument{"appConfig.plugin not found and plugin_override is not set"};
    }
  };
  return std::visit(Mapping{}, error.variant());
}

CommandError::Variant from_payload(const PayloadError& error) {
  // NothingToLoad becomes a missing argument under the loader's own message; every other payload
  // error becomes LoadPayload, later shown with the "Failed to load payload: " prefix.
  if (error.as<PayloadError::NothingToLoad>()) return CommandError::MissingArgument{error.message()};
  return CommandError::LoadPayload{error.message()};
}

}  // namespace

CommandError::CommandError(const PayloadError& e) : v_(from_payload(e)) {}

CommandError::CommandError(const project::ProjectError& e) : v_(from_project(e)) {}

std::string command_error_message(const CommandError& error) {
  struct Message {
    std::string operator()(const CommandError::LoadPayload& e) const {
      return fmt::format("Failed to load payload: {}", e.message);
    }
    std::string operator()(const CommandError::PluginFailure& e) const { return plugin_error_message(e.error); }
    std::string operator()(const CommandError::Manifest& e) const { return manifest_error_message(e.error); }
    std::string operator()(const CommandError::Io& e) const {
      return fmt::format("I/O error at '{}': {}", e.path.string(), e.source);
    }
    std::string operator()(const CommandError::Output& e) const { return e.error.message(); }
    std::string operator()(const CommandError::MissingArgument& e) const {
      return fmt::format("Missing required argument: {}", e.what);
    }
    std::string operator()(const CommandError::ValidationFailed& e) const {
      return fmt::format("Validation failed: {}", fmt::join(e.messages, "; "));
    }
    std::string operator()(const CommandError::OutputExists& e) const {
      return fmt::format("Output directory already exists: {}", e.path.string());
    }
    std::string operator()(const CommandError::Refused& e) const { return e.message; }
  };
  std::string message = std::visit(Message{}, error.variant());
  // Example: an Output error with two paths not put back reads as its message, then "; " and the
  // first path's clause, then "; " and the second's, in the order they were added.
  for (const std::filesystem::path& path : error.not_put_back()) message += "; " + could_not_put_back(path);
  return message;
}

}  // namespace mivora
