/*
 * Turns each kind of ManifestError into its user-facing sentence by visiting the variant with one
 * overload per alternative.
 */
#include "manifest/manifest_error.h"

#include <fmt/format.h>

namespace mivora {

std::string manifest_error_message(const ManifestError& error) {
  struct Message {
    std::string operator()(const ManifestError::Io& e) const {
      return fmt::format("I/O error at '{}': {}", e.path.string(), e.source);
    }
    std::string operator()(const ManifestError::InvalidJson& e) const {
      return fmt::format("Invalid JSON in manifest at '{}': {}", e.path.string(), e.error.to_string());
    }
    std::string operator()(const ManifestError::PluginMismatch& e) const {
      return fmt::format(
          "Plugin '{}' does not match the project manifest which is using plugin '{}'. All generate "
          "operations within a single project must use the same plugin.",
          e.requested_id, e.manifest_id);
    }
  };
  // Message has exactly one operator() per alternative, so adding an alternative without a
  // matching overload stops this call from compiling.
  return std::visit(Message{}, error.variant());
}

}  // namespace mivora
