#include <gtest/gtest.h>

#include "cli/catalog_command.h"
#include "cli/project_name.h"
#include "core/unicode_text.h"
#include "cli/suggest.h"

namespace mivora::cli {
namespace {

TEST(ProjectName, Checks) {
  struct Case {
    const char* name;
    std::optional<std::string> message;
  };
  const Case cases[] = {
      {"shop", std::nullopt},
      {"my-app_2", std::nullopt},
      {"a.b", std::nullopt},
      {"..", "--project '..' must not contain '..' (path traversal)."},
      {"a/../b", "--project 'a/../b' must not contain '..' (path traversal)."},
      {"a/b", "--project 'a/b' must not contain a path separator ('/' or '\\')."},
      {"a\\b", "--project 'a\\b' must not contain a path separator ('/' or '\\')."},
      {"/abs", "--project '/abs' must not contain a path separator ('/' or '\\')."},
      // A drive prefix escapes the frontend folder on Windows even without a separator.
      {"C:app", "--project 'C:app' must not be an absolute path."},
      {"C:", "--project 'C:' must not be an absolute path."},
      {"shop:1", "--project 'shop:1' must not be an absolute path."},
  };
  for (const auto& c : cases) EXPECT_EQ(check_project_name(c.name), c.message) << c.name;
}

TEST(ProjectName, TrimsUnicodeWhiteSpace) {
  EXPECT_EQ(trim_unicode_space("  shop \t\n"), "shop");
  EXPECT_EQ(trim_unicode_space("\u3000\u00a0shop app\u2003"), "shop app");
  EXPECT_EQ(trim_unicode_space(" \t "), "");
  EXPECT_EQ(trim_unicode_space(""), "");
  EXPECT_EQ(trim_unicode_space("x"), "x");
}

TEST(Suggest, ClosestDeclaredName) {
  const std::vector<std::string> commands = {"generate", "init",    "validate", "preview",
                                             "plugins",  "catalog", "auth",     "help"};
  EXPECT_EQ(closest_name("generat", commands), "generate");
  EXPECT_EQ(closest_name("valdiate", commands), "validate");
  EXPECT_EQ(closest_name("plugin", commands), "plugins");
  EXPECT_EQ(closest_name("xyz", commands), std::nullopt);
  EXPECT_EQ(closest_name("FORM", {"app", "form"}), std::nullopt);  // case matters
  EXPECT_DOUBLE_EQ(jaro_similarity("same", "same"), 1.0);
  EXPECT_DOUBLE_EQ(jaro_similarity("", "x"), 0.0);
}

TEST(CatalogSection, SelectsOneMemberUnderItsCatalogName) {
  JsonValue catalog(JsonObject{{"udfCatalogVersion", 1},
                               {"fields", JsonObject{{"types", JsonArray{"text"}}}},
                               {"appConfig", JsonObject{{"layout", "x"}}}});
  EXPECT_EQ(select_catalog_section(catalog, "all"), catalog);
  EXPECT_EQ(select_catalog_section(catalog, "app-config"),
            JsonValue(JsonObject{{"appConfig", JsonObject{{"layout", "x"}}}}));
  EXPECT_EQ(select_catalog_section(catalog, "fields"),
            JsonValue(JsonObject{{"fields", JsonObject{{"types", JsonArray{"text"}}}}}));
  // A member the catalog lacks is printed as null.
  EXPECT_EQ(select_catalog_section(catalog, "dashboard"),
            JsonValue(JsonObject{{"dashboard", JsonValue()}}));
}

}  // namespace
}  // namespace mivora::cli
