#pragma once

// The typed command line handed from the front end to the code that runs each subcommand.
// Plain values, filled once by extraction and never changed afterwards. Paths and texts are
// exactly as typed (or the default); nothing here is resolved or validated.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <variant>

#include "cli/defaults.h"

namespace mivora::cli {

struct GenerateArgs {
  std::filesystem::path payload;
  std::optional<std::filesystem::path> output;
  std::optional<std::string> project;
  std::string frontend_path = DEFAULT_FRONTEND_PATH;
  std::optional<std::string> plugin;
  bool overwrite = false;
  std::string scope = "app";  // "app" or "form"
  std::optional<std::string> page;
  bool skip_shared = false;
};

struct InitArgs {
  std::optional<std::string> plugin;
  std::optional<std::filesystem::path> output;
  std::string app_name = DEFAULT_APP_NAME;
  std::optional<std::string> app_code;
  std::string api_base_url = DEFAULT_API_BASE_URL;
  std::string auth_app_code = DEFAULT_AUTH_APP_CODE;
  std::string auth_api_url = DEFAULT_AUTH_API_URL;
  std::uint16_t port = DEFAULT_PORT;
  std::uint32_t idle_timeout = DEFAULT_IDLE_TIMEOUT_MINUTES;  // minutes
  bool no_auth = false;
  bool overwrite = false;
};

struct ValidateArgs {
  std::filesystem::path payload;
};

struct PreviewArgs {
  std::filesystem::path payload;
};

// The actions of `plugins`.
struct PluginsList {};
struct PluginsInspect {
  std::string plugin;
};
struct PluginsScaffold {
  std::string id;
  std::filesystem::path output;
};
using PluginsCommand = std::variant<PluginsList, PluginsInspect, PluginsScaffold>;

struct PluginsArgs {
  PluginsCommand command;
};

struct CatalogArgs {
  std::string section = "all";  // fields, navigation, app-config, dashboard or all
};

struct AuthArgs {
  bool create = false;
  bool remove = false;
  std::string project;  // untrimmed; the auth checks trim it
  std::string frontend_path = DEFAULT_FRONTEND_PATH;
  std::optional<std::string> api_base_url;
  bool overwrite = false;
  bool force = false;
};

// The chosen subcommand, alternatives in the order of the subcommands.
using Commands = std::variant<GenerateArgs, InitArgs, ValidateArgs, PreviewArgs, PluginsArgs, CatalogArgs, AuthArgs>;

struct Cli {
  // --plugins-dir, else MIVORA_DEDADIZA_PLUGINS_DIR (an empty variable counts as unset).
  std::optional<std::filesystem::path> plugins_dir;
  Commands command;
};

}  // namespace mivora::cli
