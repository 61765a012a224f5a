// Where the overlay looks for the project's app-config.json and how it reads the marker.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../support/files.h"
#include "overlay/embedded_auth.h"

namespace mivora::overlay {
namespace {

namespace fs = std::filesystem;
using test_support::TempDir;

std::vector<std::string> as_text(const std::vector<fs::path>& paths) {
  std::vector<std::string> out;
  for (const auto& p : paths) out.push_back(p.string());
  return out;
}

TEST(AppConfigCandidates, FromTheFrontendPath) {
  struct Case {
    const char* frontend;
    std::vector<std::string> expected;
  };
  const Case cases[] = {
      {"./frontend/apps",
       {"./frontend/payload/app-config.json", "./frontend/apps/payload/app-config.json",
        "./frontend/apps/shop/payload/app-config.json"}},
      // One relative component: its parent is the working folder.
      {"apps", {"payload/app-config.json", "apps/payload/app-config.json", "apps/shop/payload/app-config.json"}},
      {"apps/", {"payload/app-config.json", "apps/payload/app-config.json", "apps/shop/payload/app-config.json"}},
      // No parent at all: the first candidate is left out.
      {"", {"payload/app-config.json", "shop/payload/app-config.json"}},
      {"/", {"/payload/app-config.json", "/shop/payload/app-config.json"}},
  };
  for (const Case& c : cases) EXPECT_EQ(as_text(app_config_candidates(c.frontend, "shop")), c.expected) << c.frontend;
}

TEST(FindAppConfig, FirstRegularFilePassingOverFolders) {
  TempDir dir;
  const std::string fe = (dir.path() / "root" / "fe").string();
  EXPECT_EQ(find_app_config(fe, "p"), std::nullopt);
  dir.write("root/fe/p/payload/app-config.json", "{}");
  EXPECT_EQ(find_app_config(fe, "p"), dir.path() / "root/fe/p/payload/app-config.json");
  fs::create_directories(dir.path() / "root/payload/app-config.json");  // a folder of that name
  dir.write("root/fe/payload/app-config.json", "{}");
  EXPECT_EQ(find_app_config(fe, "p"), dir.path() / "root/fe/payload/app-config.json");
}

TEST(ReadEmbeddedAuthMarker, AnyValueOfTheMemberCounts) {
  struct Case {
    std::string text;
    bool marked;
  };
  const Case cases[] = {
      {R"({"embeddedAuth": {"enabled": true}})", true},
      {R"({"a": 1, "embeddedAuth": false})", true},
      {R"({"embeddedAuth": null})", true},
      {R"({"appConfig": {}})", false},
      {R"([{"embeddedAuth": true}])", false},
      {"{not json", false},
      {"\xff", false},
  };
  for (const Case& c : cases) {
    TempDir dir;
    dir.write("payload/app-config.json", c.text);
    EXPECT_EQ(read_embedded_auth_marker((dir.path() / "apps").string(), "p").value(), c.marked) << c.text;
  }
  TempDir empty;
  EXPECT_FALSE(read_embedded_auth_marker((empty.path() / "apps").string(), "p").value());
}

TEST(DisplayPath, ForwardSlashesAndValidText) {
  EXPECT_EQ(display_path(fs::path("fe\\shop")), "fe/shop");
  EXPECT_EQ(display_path(fs::path("./frontend/apps") / "shop"), "./frontend/apps/shop");
  EXPECT_EQ(display_path(fs::path(std::string("a\xff"))), "a\xEF\xBF\xBD");
}

}  // namespace
}  // namespace mivora::overlay
