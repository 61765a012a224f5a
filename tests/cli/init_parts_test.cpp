/*
 * Checks how init options and dialogue answers become ProjectSettings, and the starter payload
 * JSON built from them. settings_from_options works from the parsed InitArgs alone.
 * settings_from_answers takes the answered fields from the dialogue and the auth details from the
 * args. build_starter_payload writes appConfig and pages, plus an auth object and authAppCode
 * unless auth is turned off.
 */
#include <gtest/gtest.h>

#include "../support/files.h"
#include "cli/init_settings.h"
#include "json/json_writer.h"

namespace mivora::cli {
namespace {

TEST(StarterPayload, WithAuthHasBothAuthPartsWithTheAuthAppCode) {
  InitArgs args;
  args.plugin = "vanilla-js-custom";
  args.output = "out";
  // Only plugin and output are set; every other field keeps InitArgs's own default. The app code
  // is derived from the default name, but the base URL gets no code appended here.
  ProjectSettings settings = settings_from_options(args);
  EXPECT_EQ(to_json_pretty(build_starter_payload(settings)),
            R"({
  "appConfig": {
    "appName": "My Application",
    "appCode": "my-application",
    "apiBaseUrl": "http://localhost:3032/api",
    "port": 8080,
    "plugin": "vanilla-js-custom",
    "authAppCode": "Q7XW2M9PLD"
  },
  "pages": [],
  "auth": {
    "appCode": "Q7XW2M9PLD",
    "authApiUrl": "https://auth.mivora.id/api/auth",
    "idleTimeoutMinutes": 30
  }
})");
}

TEST(StarterPayload, NoAuthLeavesOutBothAuthParts) {
  InitArgs args;
  args.plugin = "p";
  args.output = "o";
  args.no_auth = true;
  args.app_code = "";  // given but empty: written unchanged, not derived
  // Port 0 is written as given, with no range check at this stage.
  args.port = 0;
  EXPECT_EQ(to_json(build_starter_payload(settings_from_options(args))),
            R"({"appConfig":{"appName":"My Application","appCode":"","apiBaseUrl":"http://localhost:3032/api",)"
            R"("port":0,"plugin":"p"},"pages":[]})");
}

TEST(StarterPayload, AnswersReplaceTheOptionsExceptTheAuthDetails) {
  InitArgs args;
  args.port = 1234;
  args.app_name = "Ignored";
  args.auth_app_code = "AUTHCODE01";
  args.auth_api_url = "https://a.example/api/auth";
  args.idle_timeout = 5;
  InitSettings answers{
      "vanilla-js-auth", "./my-app", "Shop", "crm", "http://localhost:3032/api/crm", 8080, false, true};
  // Every answered field replaces the matching option, so port 1234 and the name "Ignored" are
  // dropped, and the answers' true sets overwrite.
  ProjectSettings s = settings_from_answers(answers, args);
  EXPECT_EQ(s.port, 8080);
  EXPECT_EQ(s.app_name, "Shop");
  EXPECT_EQ(s.app_code, "crm");
  EXPECT_TRUE(s.overwrite);
  JsonValue payload = build_starter_payload(s);
  // The dialogue asks nothing about auth details, so the code, URL and idle timeout come from the
  // args; the same code also appears in appConfig as authAppCode.
  EXPECT_EQ(to_json(*payload.get("auth")),
            R"({"appCode":"AUTHCODE01","authApiUrl":"https://a.example/api/auth","idleTimeoutMinutes":5})");
  EXPECT_EQ(payload.get("appConfig")->get("authAppCode")->as_string(), "AUTHCODE01");
}

}  // namespace
}  // namespace mivora::cli
