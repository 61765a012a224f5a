/*
 * Holds plugins in a vector, which keeps registration order, and in a map from id to vector index,
 * used for lookup. The build fills both: built-ins first, then each valid sub-folder of the chosen
 * plugins folder. Because add refuses a taken id, the first plugin registered under an id wins, so
 * an external folder cannot replace a built-in. Lookups and listings then only read the two
 * containers.
 */
#include "plugins/registry/plugin_registry.h"

#include <iostream>

#include <fmt/format.h>

#include "core/path_kind.h"
#include "output/output_error.h"
#include "plugins/builtin/builtin_plugins.h"
#include "plugins/plugin_folder.h"
#include "plugins/plugins_dir.h"

namespace mivora {

namespace fs = std::filesystem;

bool PluginRegistry::contains(std::string_view id) const { return index_.count(std::string(id)) != 0; }

bool PluginRegistry::add(std::shared_ptr<Plugin> plugin) {
  const std::string& id = plugin->meta().id;
  if (contains(id)) return false;
  // The index is the slot the plugin is about to take, so emplace must come before push_back; the
  // third plugin added, for example, gets index 2.
  index_.emplace(id, ordered_.size());
  ordered_.push_back(std::move(plugin));
  return true;
}

std::shared_ptr<Plugin> PluginRegistry::find(std::string_view id) const {
  auto it = index_.find(std::string(id));
  return it == index_.end() ? nullptr : ordered_[it->second];
}

PluginRegistry build_plugin_registry(std::optional<fs::path> plugins_dir) {
  return build_plugin_registry(std::move(plugins_dir), std::cerr);
}

PluginRegistry build_plugin_registry(std::optional<fs::path> plugins_dir, std::ostream& warnings) {
  // A given plugins_dir is returned unchanged by choose_plugins_dir, but
  // current_plugins_dir_sources still runs, because arguments are evaluated before the call.
  PluginRegistry registry(choose_plugins_dir(plugins_dir, current_plugins_dir_sources()));
  load_plugins(registry, warnings);
  return registry;
}

namespace {

// Each line goes out as its folder is handled, so it lands before whatever the command
// prints next, even on a shared terminal.
void warn(std::ostream& warnings, const std::string& line) {
  warnings << line << '\n';
  warnings.flush();
}

// Discovery never stops a command, but what it cannot read it says: a plugins folder or a
// plugin folder whose status or listing fails is skipped with a warning naming the error,
// never taken for one that is not there.
void scan_plugins_folder(PluginRegistry& registry, std::ostream& warnings) {
  const fs::path& plugins_dir = registry.plugins_dir();
  auto unreadable = [&](const fs::path& path, std::error_code error) {
    warn(warnings, fmt::format("[WARN] Plugins directory was skipped — {}", OutputError::io(path, error).message()));
  };
  auto kind = path_kind(plugins_dir);
  if (!kind) return unreadable(plugins_dir, kind.error());
  if (*kind != PathKind::Folder) return;
  std::error_code ec;
  fs::directory_iterator it(plugins_dir, ec);
  // Listing errors end the loop through ec rather than by throwing; ec is tested before the end
  // comparison, so an entry is never read after a failed increment.
  for (; !ec && it != fs::directory_iterator(); it.increment(ec)) {
    const fs::path folder = it->path();
    const std::string name = plugin_folder_name(folder);
    auto folder_kind = path_kind(folder);
    if (!folder_kind) {
      warn(warnings, fmt::format("[WARN] Plugin '{}' was skipped — {}", name,
                                 OutputError::io(folder, folder_kind.error()).message()));
      continue;
    }
    // Plain files and other entries that are not folders are passed over without a warning.
    if (*folder_kind != PathKind::Folder) continue;

    ValidationResult checked = check_plugin_folder(folder, name);
    if (!checked.is_valid) {
      warn(warnings, fmt::format("[WARN] Plugin '{}' was skipped — validation failed: {}", name,
                                 fmt::join(checked.errors, "; ")));
      continue;
    }
    auto loaded = load_plugin_folder(folder);
    if (!loaded) {
      warn(warnings, fmt::format("[WARN] Plugin '{}' was skipped — failed to load: {}", name,
                                 plugin_error_message(loaded.error())));
      continue;
    }
    // The id is copied first: add takes the shared_ptr by move, which leaves *loaded empty for the
    // warning below.
    std::string id = (*loaded)->meta().id;
    if (!registry.add(std::move(*loaded))) {
      warn(warnings, fmt::format("[WARN] Plugin '{}' was skipped — ID conflicts with built-in plugin", id));
    }
  }
  // A listing that fails part way keeps the plugins already registered and adds one warning for
  // the whole folder.
  if (ec) unreadable(plugins_dir, ec);
}

}  // namespace

void load_plugins(PluginRegistry& registry, std::ostream& warnings) {
  for (std::shared_ptr<Plugin>& plugin : make_builtin_plugins()) registry.add(std::move(plugin));
  scan_plugins_folder(registry, warnings);
}

PluginResult<std::shared_ptr<Plugin>> get_plugin(const PluginRegistry& registry, std::string_view id) {
  if (auto plugin = registry.find(id)) return plugin;
  return unexpected(PluginError(PluginError::NotFound{std::string(id)}));
}

std::vector<PluginMeta> list_plugins(const PluginRegistry& registry) {
  std::vector<PluginMeta> out;
  out.reserve(registry.plugins().size());
  for (const auto& plugin : registry.plugins()) out.push_back(plugin->meta());
  return out;
}

bool plugin_supports_init(const PluginRegistry& registry, std::string_view id) {
  auto plugin = registry.find(id);
  return plugin != nullptr && plugin->supports_init();
}

}  // namespace mivora
