// The hooks that keep an installed overlay through a later generation: when the payload says
// it is installed, which of its files are saved, and what the generation's write rule makes
// of each file written.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "../support/files.h"
#include "../support/guard_line.h"
#include "json/json_reader.h"
#include "overlay/auth_keep.h"

namespace mivora::overlay {
namespace {

namespace fs = std::filesystem;
using test_support::GUARD_LINE;
using test_support::read_file;
using test_support::TempDir;

TEST(EmbeddedAuthEnabled, OnlyTheBooleanTrueCounts) {
  struct Case {
    const char* payload;
    bool enabled;
  };
  const Case cases[] = {
      {R"({"embeddedAuth": {"enabled": true, "apiBaseUrl": "x", "prefix": "kvq_auth"}})", true},
      {R"({"embeddedAuth": {"enabled": true}})", true},
      {R"({"embeddedAuth": {"enabled": "true"}})", false},
      {R"({"embeddedAuth": {"enabled": 1}})", false},
      {R"({"embeddedAuth": {"enabled": false}})", false},
      {R"({"embeddedAuth": {"enabled": null}})", false},
      {R"({"embeddedAuth": {}})", false},
      {R"({"embeddedAuth": true})", false},
      {R"({"embeddedAuth": [{"enabled": true}]})", false},
      {R"({"enabled": true})", false},
      {R"([{"embeddedAuth": {"enabled": true}}])", false},
  };
  for (const Case& c : cases) {
    auto payload = parse_json(c.payload);
    ASSERT_TRUE(payload) << c.payload;
    EXPECT_EQ(embedded_auth_enabled(*payload), c.enabled) << c.payload;
  }
}

TEST(IsGeneratedPage, ByExtensionAndName) {
  struct Case {
    const char* path;
    bool page;
  };
  const Case cases[] = {
      {"index.html", true},        {"orders.HTML", true},   {"sub/page.Html", true}, {"Login.html", true},
      {"sub/Signup.html", true},   {"login.html", false},   {"signup.html", false},  {"sub/login.html", false},
      {"sub\\signup.html", false}, {"js/orders.js", false}, {"notes.htm", false},    {"page.html.bak", false},
      {"a.b/page", false},         {"html", false},         {".html", false},
  };
  for (const Case& c : cases) EXPECT_EQ(is_generated_page(c.path), c.page) << c.path;
}

// Only regular files are saved: a folder, a link or a named pipe at a name is not the
// project's overlay file (and reading a pipe would wait for ever), nor is anything behind a
// file where a folder goes.
TEST(SnapshotAuthArtifacts, SavesTheRegularFilesOnly) {
  TempDir dir;
  const std::string login = "<html>\xff overlay login</html>";  // bytes, not necessarily text
  dir.write("login.html", login);
  fs::create_directories(dir.path() / "signup.html");
  dir.write("js/kvq_auth.js", "guard();");

  auto snapshot = *snapshot_auth_artifacts(dir.path());
  ASSERT_EQ(snapshot.size(), 2u);
  EXPECT_EQ(snapshot[0].name, "login.html");
  EXPECT_EQ(snapshot[0].path, dir.path() / "login.html");
  EXPECT_EQ(snapshot[0].bytes, login);
  EXPECT_EQ(snapshot[1].name, "js/kvq_auth.js");

  fs::remove_all(dir.path() / "signup.html");
  ASSERT_EQ(::mkfifo((dir.path() / "signup.html").c_str(), 0600), 0);
  dir.write("outside.html", "outside");
  fs::remove(dir.path() / "login.html");
  fs::create_symlink(dir.path() / "outside.html", dir.path() / "login.html");
  snapshot = *snapshot_auth_artifacts(dir.path());
  ASSERT_EQ(snapshot.size(), 1u);
  EXPECT_EQ(snapshot[0].name, "js/kvq_auth.js");

  EXPECT_TRUE(snapshot_auth_artifacts(dir.path() / "missing")->empty());

  // A file where the script's folder goes leaves no room for the script.
  fs::remove_all(dir.path() / "js");
  dir.write("js", "not a folder");
  auto without_folder = snapshot_auth_artifacts(dir.path());
  ASSERT_TRUE(without_folder) << without_folder.error();
  EXPECT_TRUE(without_folder->empty());
}

// What the rule of a generation over a project with the overlay makes of each write.
TEST(OverlayWriteRule, GuardsPagesAndKeepsTheSavedOverlayFiles) {
  const std::vector<AuthArtifactSnapshot> snapshot = {{"login.html", "/p/login.html", "overlay login"},
                                                      {"js/kvq_auth.js", "/p/js/kvq_auth.js", "guard();"}};
  const WriteRule rule = overlay_write_rule(snapshot);
  const std::string page = "<html><head>\n</head></html>\n";
  const std::string guarded = "<html><head>\n" + GUARD_LINE + "</head></html>\n";
  const std::string linked = "<head>\n<script src=\"js/kvq_auth.js\" defer></script></head>";
  struct Case {
    const char* relative;
    std::string bytes;
    bool keep;
    std::optional<std::string> replacement;
  };
  const Case cases[] = {
      {"index.html", page, false, guarded},
      {"sub/page.HTML", page, false, guarded},
      {"Login.html", page, false, guarded},
      {"login.html", page, true, std::nullopt},  // the overlay's own page stays
      {"./login.html", page, true, std::nullopt},
      {"js\\kvq_auth.js", "x", true, std::nullopt},  // and its script
      {"signup.html", page, false, std::nullopt},    // not saved: the plugin's page, never guarded
      {"js/orders.js", "x();", false, std::nullopt},
      {"guarded.html", linked, false, std::nullopt},  // already references the guard script
  };
  for (const Case& c : cases) {
    const RuledWrite ruled = rule(c.relative, c.bytes);
    EXPECT_EQ(ruled.keep_existing, c.keep) << c.relative;
    EXPECT_EQ(ruled.replacement, c.replacement) << c.relative;
  }
  // Without saved overlay files the plugin's own login page is written as it is.
  EXPECT_FALSE(overlay_write_rule({})("login.html", page).keep_existing);
}

}  // namespace
}  // namespace mivora::overlay
