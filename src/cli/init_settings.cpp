/*
 * Builds one ProjectSettings either from the parsed options or from the interactive answers, then
 * builds the starter payload JSON from it. Both builders take the auth app code, auth API URL and
 * idle timeout from the options. build_starter_payload reads only the settings it is given.
 */
#include "cli/init_settings.h"

#include "project/app_code.h"

namespace mivora::cli {

ProjectSettings settings_from_options(const InitArgs& args) {
  ProjectSettings s;
  // An absent --plugin or --output becomes an empty string or path here; nothing in this function
  // refuses it.
  s.plugin = args.plugin.value_or("");
  s.output = args.output.value_or(std::filesystem::path());
  s.app_name = args.app_name;
  // A given --app-code wins even when it is empty; only its absence falls back to the code derived
  // from the app name.
  s.app_code = args.app_code ? *args.app_code : project::derive_app_code(args.app_name);
  s.api_base_url = args.api_base_url;
  s.port = args.port;
  s.no_auth = args.no_auth;
  s.overwrite = args.overwrite;
  s.auth_app_code = args.auth_app_code;
  s.auth_api_url = args.auth_api_url;
  s.idle_timeout = args.idle_timeout;
  return s;
}

ProjectSettings settings_from_answers(InitSettings answers, const InitArgs& args) {
  ProjectSettings s;
  s.plugin = std::move(answers.plugin);
  s.output = std::move(answers.output);
  s.app_name = std::move(answers.app_name);
  s.app_code = std::move(answers.app_code);
  s.api_base_url = std::move(answers.api_base_url);
  s.port = answers.port;
  s.no_auth = answers.no_auth;
  s.overwrite = answers.overwrite;
  s.auth_app_code = args.auth_app_code;
  s.auth_api_url = args.auth_api_url;
  s.idle_timeout = args.idle_timeout;
  return s;
}

JsonValue build_starter_payload(const ProjectSettings& s) {
  // The port is widened to an unsigned 64-bit JSON number, so 8080 is written as "port": 8080.
  JsonObject app_config{
      {"appName", s.app_name},        {"appCode", s.app_code},
      {"apiBaseUrl", s.api_base_url}, {"port", JsonValue(static_cast<std::uint64_t>(s.port))},
      {"plugin", s.plugin},
  };
  // With auth on, the auth app code goes in twice: here as appConfig.authAppCode and below as
  // auth.appCode.
  if (!s.no_auth) app_config.set("authAppCode", s.auth_app_code);

  // The pages array is always empty.
  JsonObject payload{{"appConfig", std::move(app_config)}, {"pages", JsonArray{}}};
  if (!s.no_auth) {
    payload.set("auth", JsonObject{
                            {"appCode", s.auth_app_code},
                            {"authApiUrl", s.auth_api_url},
                            {"idleTimeoutMinutes", JsonValue(static_cast<std::uint64_t>(s.idle_timeout))},
                        });
  }
  return payload;
}

}  // namespace mivora::cli
