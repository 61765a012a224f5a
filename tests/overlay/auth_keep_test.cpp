// The hooks that keep an installed overlay through a later generation: when the payload says
// it is installed, how its files are saved and written back, and which written files get the
// guard tag.

#include <gtest/gtest.h>

#include <filesystem>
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

TEST(SnapshotAuthArtifacts, SavesWhatCanBeReadAndWritesItBack) {
  TempDir dir;
  const std::string login = "<html>\xff overlay login</html>";  // bytes, not necessarily text
  dir.write("login.html", login);
  fs::create_directories(dir.path() / "signup.html");  // a folder: not saved
  dir.write("js/kvq_auth.js", "guard();");

  const auto snapshot = snapshot_auth_artifacts(dir.path());
  ASSERT_EQ(snapshot.size(), 2u);
  EXPECT_EQ(snapshot[0].path, dir.path() / "login.html");
  EXPECT_EQ(snapshot[0].bytes, login);
  EXPECT_EQ(snapshot[1].path, dir.path() / "js/kvq_auth.js");

  // A plugin writes its own login page over the overlay's and drops the script.
  dir.write("login.html", "<html>plugin login</html>");
  fs::remove(dir.path() / "js/kvq_auth.js");
  ASSERT_TRUE(restore_auth_artifacts(snapshot));
  EXPECT_EQ(read_file(dir.path() / "login.html"), login);
  EXPECT_EQ(read_file(dir.path() / "js/kvq_auth.js"), "guard();");

  EXPECT_TRUE(snapshot_auth_artifacts(dir.path() / "missing").empty());
}

TEST(RestoreAuthArtifacts, StopsAtTheFirstFailedWrite) {
  TempDir dir;
  const std::vector<AuthArtifactSnapshot> snapshot = {
      {dir.path() / "login.html", "a"}, {dir.path() / "gone/signup.html", "b"}, {dir.path() / "js/kvq_auth.js", "c"}};
  auto restored = restore_auth_artifacts(snapshot);
  ASSERT_FALSE(restored);
  // No folder is made: the missing one fails the write.
  EXPECT_EQ(restored.error().message(),
            "I/O error at '" + (dir.path() / "gone/signup.html").string() + "': No such file or directory");
  EXPECT_EQ(read_file(dir.path() / "login.html"), "a");
  EXPECT_FALSE(fs::exists(dir.path() / "js"));
}

TEST(GuardGeneratedPages, GuardsTheWrittenPagesOnly) {
  TempDir dir;
  const std::string page = "<html><head>\n</head></html>\n";
  for (const char* name : {"index.html", "orders.html", "login.html", "signup.html", "older.html", "sub/page.html"}) {
    dir.write(name, page);
  }
  dir.write("js/orders.js", "x();");
  dir.write("guarded.html", "<head>\n<script src=\"js/kvq_auth.js\" defer></script></head>");
  dir.write("bad.html", "\xff");

  ASSERT_TRUE(
      guard_generated_pages(dir.path(), {"index.html", "js/orders.js", "orders.html", "login.html", "signup.html",
                                         "sub/page.html", "guarded.html", "bad.html", "missing.html", "index.html"}));
  const std::string guarded = "<html><head>\n" + GUARD_LINE + "</head></html>\n";
  for (const char* name : {"index.html", "orders.html", "sub/page.html"}) {
    EXPECT_EQ(read_file(dir.path() / name), guarded) << name;
  }
  for (const char* name : {"login.html", "signup.html", "older.html"}) {
    EXPECT_EQ(read_file(dir.path() / name), page) << name;
  }
  EXPECT_EQ(read_file(dir.path() / "js/orders.js"), "x();");
  EXPECT_EQ(read_file(dir.path() / "guarded.html"), "<head>\n<script src=\"js/kvq_auth.js\" defer></script></head>");
  EXPECT_EQ(read_file(dir.path() / "bad.html"), "\xff");
}

// A page that reads but does not take writes (also for root): a link to a kernel file.
TEST(GuardGeneratedPages, AFailedWriteNamesThePage) {
  TempDir dir;
  const fs::path stuck = dir.path() / "stuck.html";
  fs::create_symlink("/proc/version", stuck);
  dir.write("after.html", "<head></head>");
  auto guarded = guard_generated_pages(dir.path(), {"stuck.html", "after.html"});
  ASSERT_FALSE(guarded);
  EXPECT_TRUE(guarded.error().message().starts_with("I/O error at '" + stuck.string() + "': "))
      << guarded.error().message();
  EXPECT_EQ(read_file(dir.path() / "after.html"), "<head></head>");  // pages after it are left
}

}  // namespace
}  // namespace mivora::overlay
