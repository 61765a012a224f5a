#pragma once

// Which folder holds the external plugins.

#include <filesystem>
#include <optional>
#include <string>

namespace mivora {

inline constexpr const char* PLUGINS_DIR_ENV = "MIVORA_DEDADIZA_PLUGINS_DIR";

// What the process offers as places to look, gathered apart from the choice so the choice
// can be tested without touching the environment.
struct PluginsDirSources {
  std::optional<std::string> env_value;          // MIVORA_DEDADIZA_PLUGINS_DIR, when set
  std::optional<std::filesystem::path> exe_dir;  // the folder of the running executable
  std::optional<std::filesystem::path> cwd;      // the current folder
};

PluginsDirSources current_plugins_dir_sources();

// A folder the caller passed (--plugins-dir, or the environment fallback of the command
// line) is used exactly as given. Otherwise the candidates, in order, are the environment
// variable (when set, valid UTF-8 and not empty), "plugins" beside the executable and
// "plugins" in the current folder: the first that is an existing folder wins, else the last
// one formed, else the relative path "plugins".
std::filesystem::path choose_plugins_dir(const std::optional<std::filesystem::path>& given,
                                         const PluginsDirSources& sources);

}  // namespace mivora
