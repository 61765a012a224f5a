#pragma once

// Everything a new project is made from, settled from the options or from the interactive
// answers, and the starter payload built from it.

#include <cstdint>
#include <filesystem>
#include <string>

#include "cli/args.h"
#include "cli/init_interactive.h"
#include "json/json_value.h"

namespace mivora::cli {

struct ProjectSettings {
  std::string plugin;
  std::filesystem::path output;  // exactly as the user gave it
  std::string app_name;
  std::string app_code;
  std::string api_base_url;
  std::uint16_t port = 0;
  bool no_auth = false;
  bool overwrite = false;
  // Never asked interactively: always from the options.
  std::string auth_app_code;
  std::string auth_api_url;
  std::uint32_t idle_timeout = 0;  // minutes
};

// From the options; both --plugin and --output must be present. Without --app-code the code
// is derived from the app name.
ProjectSettings settings_from_options(const InitArgs& args);

// From the answers; only the auth app code, auth API URL and idle timeout come from the
// options.
ProjectSettings settings_from_answers(InitSettings answers, const InitArgs& args);

// { appConfig: {appName, appCode, apiBaseUrl, port, plugin[, authAppCode]}, pages: [],
//   [auth: {appCode, authApiUrl, idleTimeoutMinutes}] }; the auth parts only with auth on.
JsonValue build_starter_payload(const ProjectSettings& settings);

}  // namespace mivora::cli
