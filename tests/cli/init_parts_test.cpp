#include <gtest/gtest.h>


#include "../support/files.h"
#include "cli/app_code.h"
#include "cli/init_settings.h"
#include "cli/temp_file.h"
#include "json/json_writer.h"

namespace mivora::cli {
namespace {

TEST(AppCode, LowerCasesAndTurnsEverySpaceIntoADash) {
  struct Case {
    const char* name;
    const char* code;
  };
  const Case cases[] = {
      {"My Application", "my-application"},
      {"Sales  Report", "sales--report"},
      {"  Shop App ", "--shop-app-"},
      {"Ärger App", "ärger-app"},
      {"ΟΔΟΣ", "οδος"},  // a word-final capital sigma takes the final form
      {"Tab\there", "tab\there"},
      {"R2-D2 (v1.0)", "r2-d2-(v1.0)"},
      {"", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(derive_app_code(c.name), c.code) << c.name;
}

TEST(StarterPayload, WithAuthHasBothAuthPartsWithTheAuthAppCode) {
  InitArgs args;
  args.plugin = "vanilla-js-custom";
  args.output = "out";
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
  InitSettings answers{"vanilla-js-auth", "./my-app", "Shop", "crm", "http://localhost:3032/api/crm", 8080, false, true};
  ProjectSettings s = settings_from_answers(answers, args);
  EXPECT_EQ(s.port, 8080);
  EXPECT_EQ(s.app_name, "Shop");
  EXPECT_EQ(s.app_code, "crm");
  EXPECT_TRUE(s.overwrite);
  JsonValue payload = build_starter_payload(s);
  EXPECT_EQ(to_json(*payload.get("auth")),
            R"({"appCode":"AUTHCODE01","authApiUrl":"https://a.example/api/auth","idleTimeoutMinutes":5})");
  EXPECT_EQ(payload.get("appConfig")->get("authAppCode")->as_string(), "AUTHCODE01");
}

TEST(TempFile, NamedAsTmpAndSixCharactersAndRemovedWhenDropped) {
  std::filesystem::path folder = std::filesystem::temp_directory_path();
  std::filesystem::path path;
  {
    auto file = TempFile::create_in(folder);
    ASSERT_TRUE(file.has_value()) << file.error();
    path = file->path();
    std::string name = path.filename().string();
    ASSERT_EQ(name.size(), 10u);
    EXPECT_EQ(name.substr(0, 4), ".tmp");
    for (char c : name.substr(4)) EXPECT_TRUE(std::isalnum(static_cast<unsigned char>(c))) << name;
    ASSERT_TRUE(file->write_all("{}").has_value());
    EXPECT_EQ(test_support::read_file(path), "{}");
  }
  EXPECT_FALSE(std::filesystem::exists(path));
}

TEST(TempFile, FailureNamesThePathWithBackslashesDoubled) {
  auto file = TempFile::create_in("/nonexistent-folder-for-test");
  ASSERT_FALSE(file.has_value());
  EXPECT_EQ(file.error().rfind("No such file or directory at path \"/nonexistent-folder-for-test/.tmp", 0), 0u)
      << file.error();
  EXPECT_EQ(with_path("boom", "C:\\Temp\\x"), "boom at path \"C:\\\\Temp\\\\x\"");
}

}  // namespace
}  // namespace mivora::cli
