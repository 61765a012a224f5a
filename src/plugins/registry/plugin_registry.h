#pragma once

// The set of plugins one command can use: the three built-in plugins, then every valid
// external plugin folder of the plugins folder. Built afresh by every command that needs
// plugins and dropped at its end.

#include <filesystem>
#include <iosfwd>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "plugins/plugin.h"

namespace mivora {

class PluginRegistry {
 public:
  explicit PluginRegistry(std::filesystem::path plugins_dir) : plugins_dir_(std::move(plugins_dir)) {}

  // The plugins folder in use; it need not exist.
  const std::filesystem::path& plugins_dir() const { return plugins_dir_; }

  bool contains(std::string_view id) const;
  // Registers under the plugin's id; false (and nothing changes) when the id is taken.
  bool add(std::shared_ptr<Plugin> plugin);
  // nullptr when no plugin has exactly that id (case-sensitive).
  std::shared_ptr<Plugin> find(std::string_view id) const;
  // In registration order, so listings are the same from run to run.
  const std::vector<std::shared_ptr<Plugin>>& plugins() const { return ordered_; }

 private:
  std::filesystem::path plugins_dir_;
  std::vector<std::shared_ptr<Plugin>> ordered_;
  std::unordered_map<std::string, std::size_t> index_;
};

// Chooses the plugins folder (choose_plugins_dir with the process's sources), then runs
// load_plugins. Never fails; skipped folders are reported on `warnings`.
PluginRegistry build_plugin_registry(std::optional<std::filesystem::path> plugins_dir);
PluginRegistry build_plugin_registry(std::optional<std::filesystem::path> plugins_dir, std::ostream& warnings);

// Registers the built-in plugins (vanilla-js-basic, vanilla-js-auth, vanilla-js-custom),
// then scans the plugins folder in the order the system lists it: each sub-folder is
// checked, loaded and registered, or skipped with one "[WARN] Plugin '...' was skipped — ..."
// line. A missing or unlistable plugins folder is silently empty.
void load_plugins(PluginRegistry& registry, std::ostream& warnings);

// The plugin registered under exactly `id`, or NotFound.
PluginResult<std::shared_ptr<Plugin>> get_plugin(const PluginRegistry& registry, std::string_view id);

// A copy of every registered plugin's metadata, in registration order.
std::vector<PluginMeta> list_plugins(const PluginRegistry& registry);

// The plugin's supports_init answer; false for an id nobody registered.
bool plugin_supports_init(const PluginRegistry& registry, std::string_view id);

}  // namespace mivora
