/*
 * Turns each PluginError alternative into its user-facing sentence with one overload per variant
 * member. std::visit picks the overload for the held type, so an alternative added without an
 * overload fails to compile.
 */
#include "plugins/plugin_error.h"

#include <fmt/format.h>

namespace mivora {

std::string plugin_error_message(const PluginError& error) {
  struct Message {
    std::string operator()(const PluginError::NotFound& e) const {
      return fmt::format("Plugin '{}' is not found in the registry", e.plugin_id);
    }
    std::string operator()(const PluginError::LoadFailed& e) const {
      return fmt::format("Failed to load plugin '{}': {}", e.plugin_id, e.message);
    }
    std::string operator()(const PluginError::ManifestMismatch& e) const {
      return fmt::format("Plugin ID '{}' does not match existing manifest '{}'", e.requested_id, e.manifest_id);
    }
    std::string operator()(const PluginError::Io& e) const {
      // path.string() gives the path's native text; source is inserted unchanged.
      return fmt::format("I/O error accessing plugin directory '{}': {}", e.path.string(), e.source);
    }
  };
  return std::visit(Message{}, error.variant());
}

}  // namespace mivora
