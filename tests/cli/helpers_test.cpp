/*
 * Checks three small CLI helpers in isolation: Unicode-aware trimming of a project name,
 * closest-name suggestion for a mistyped command, and picking one member out of the catalog JSON.
 * Each test calls its helper directly with literal input, so none needs a terminal, files or a
 * parsed command line.
 */
#include <gtest/gtest.h>

#include "cli/args/suggest.h"
#include "cli/catalog_command.h"
#include "core/unicode_text.h"

namespace mivora::cli {
namespace {

TEST(ProjectName, TrimsUnicodeWhiteSpace) {
  EXPECT_EQ(trim_unicode_space("  shop \t\n"), "shop");
  // The ideographic space, no-break space and em space are stripped at both ends just like ASCII
  // blanks, while the inner space of "shop app" is kept.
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
  // When no declared name is similar enough, no suggestion is made at all rather than offering the
  // least distant name.
  EXPECT_EQ(closest_name("xyz", commands), std::nullopt);
  EXPECT_EQ(closest_name("FORM", {"app", "form"}), std::nullopt);  // case matters
  EXPECT_DOUBLE_EQ(jaro_similarity("same", "same"), 1.0);
  EXPECT_DOUBLE_EQ(jaro_similarity("", "x"), 0.0);
}

TEST(CatalogSection, SelectsOneMemberUnderItsCatalogName) {
  JsonValue catalog(JsonObject{{"udfCatalogVersion", 1},
                               {"fields", JsonObject{{"types", JsonArray{"text"}}}},
                               {"appConfig", JsonObject{{"layout", "x"}}}});
  // "all" returns the catalog unchanged; any other section maps from its kebab-case name to the
  // camelCase member, as app-config to appConfig, and comes back wrapped in a one-member object.
  EXPECT_EQ(select_catalog_section(catalog, "all"), catalog);
  EXPECT_EQ(select_catalog_section(catalog, "app-config"),
            JsonValue(JsonObject{{"appConfig", JsonObject{{"layout", "x"}}}}));
  EXPECT_EQ(select_catalog_section(catalog, "fields"),
            JsonValue(JsonObject{{"fields", JsonObject{{"types", JsonArray{"text"}}}}}));
  // A member the catalog lacks is printed as null.
  EXPECT_EQ(select_catalog_section(catalog, "dashboard"), JsonValue(JsonObject{{"dashboard", JsonValue()}}));
}

}  // namespace
}  // namespace mivora::cli
