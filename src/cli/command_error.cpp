#include "core/command_error.h"

#include <fmt/format.h>
#include <fmt/ranges.h>

namespace mivora {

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
    std::string operator()(const CommandError::MissingArgument& e) const {
      return fmt::format("Missing required argument: {}", e.what);
    }
    std::string operator()(const CommandError::ValidationFailed& e) const {
      return fmt::format("Validation failed: {}", fmt::join(e.messages, "; "));
    }
  };
  return std::visit(Message{}, error.variant());
}

}  // namespace mivora
