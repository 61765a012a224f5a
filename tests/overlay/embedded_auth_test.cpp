// Where the overlay looks for the project's app-config.json and how it reads the marker.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>
#include <vector>

#include "../support/failing_look.h"
#include "../support/files.h"
#include "overlay/auth_marker.h"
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
  EXPECT_EQ(find_app_config(fe, "p").value(), std::nullopt);
  // Nothing found: the first candidate is the one to mark, folder or not.
  EXPECT_EQ(marked_app_config(fe, "p").value(), dir.path() / "root/payload/app-config.json");
  dir.write("root/fe/p/payload/app-config.json", "{}");
  EXPECT_EQ(find_app_config(fe, "p").value(), dir.path() / "root/fe/p/payload/app-config.json");
  fs::create_directories(dir.path() / "root/payload/app-config.json");  // a folder of that name
  dir.write("root/fe/payload/app-config.json", "{}");
  EXPECT_EQ(find_app_config(fe, "p").value(), dir.path() / "root/fe/payload/app-config.json");
  EXPECT_EQ(marked_app_config(fe, "p").value(), dir.path() / "root/fe/payload/app-config.json");
}

// A candidate whose status cannot be read might be the file: it is no answer, and the next
// candidate is not taken in its place. Only a missing one is passed over.
TEST(FindAppConfig, AStatusThatCannotBeReadIsNoAnswer) {
  TempDir dir;
  const std::string fe = (dir.path() / "root" / "fe").string();
  const fs::path first = dir.path() / "root/payload/app-config.json";
  dir.write("root/fe/payload/app-config.json", "{}");
  struct Case {
    std::errc error;
    std::string found;  // or the failure
  };
  const Case cases[] = {
      {std::errc::io_error, "I/O error at '" + first.string() + "': Input/output error"},
      {std::errc::permission_denied, "I/O error at '" + first.string() + "': Permission denied"},
      {std::errc::no_such_file_or_directory, (dir.path() / "root/fe/payload/app-config.json").string()},
  };
  for (const Case& c : cases) {
    test_support::FailingLook fault(FileLook::Status, first.string(), 0, std::make_error_code(c.error));
    auto found = find_app_config(fe, "p");
    ASSERT_TRUE(fault.fired());
    EXPECT_EQ(found ? found->value().string() : found.error(), c.found);
  }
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
    EXPECT_EQ(read_embedded_auth_marker(dir.write("payload/app-config.json", c.text)).value(), c.marked) << c.text;
  }
  TempDir empty;
  EXPECT_FALSE(read_embedded_auth_marker(empty.path() / "payload/app-config.json").value());
}

// Something that is there but no file to read cannot be told marked or not: refused as an
// install refuses it, without being opened (a FIFO without a writer would block the read).
// A dangling link is nothing to read, and a link to a file is read through.
TEST(ReadEmbeddedAuthMarker, RefusesWhatIsNoFileToRead) {
  TempDir dir;
  const fs::path path = dir.path() / "payload/app-config.json";
  const std::string at = "I/O error at '" + path.string() + "': ";
  struct Case {
    const char* name;
    void (*plant)(const fs::path&);
    std::string error;  // "" when it reads as not marked
  };
  const Case cases[] = {
      {"a FIFO", [](const fs::path& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0600), 0); },
       at + "is not a regular file; refusing to replace it"},
      {"a link to /dev/zero", [](const fs::path& p) { fs::create_symlink("/dev/zero", p); },
       at + "is a symbolic link; refusing to write through it"},
      {"a folder", [](const fs::path& p) { fs::create_directory(p); }, at + "Is a directory"},
      {"a dangling link", [](const fs::path& p) { fs::create_symlink("nowhere.json", p); }, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove_all(dir.path() / "payload");
    fs::create_directories(dir.path() / "payload");
    c.plant(path);
    auto marked = read_embedded_auth_marker(path);
    if (c.error.empty()) {
      ASSERT_TRUE(marked) << marked.error();
      EXPECT_FALSE(*marked);
    } else {
      ASSERT_FALSE(marked);
      EXPECT_EQ(marked.error(), c.error);
    }
  }
  fs::remove_all(dir.path() / "payload");
  dir.write("payload/real.json", R"({"embeddedAuth": {}})");
  fs::create_symlink("real.json", path);
  auto through_link = read_embedded_auth_marker(path);
  ASSERT_TRUE(through_link) << through_link.error();
  EXPECT_TRUE(*through_link);
}

TEST(DisplayPath, ForwardSlashesAndValidText) {
  EXPECT_EQ(display_path(fs::path("fe\\shop")), "fe/shop");
  EXPECT_EQ(display_path(fs::path("./frontend/apps") / "shop"), "./frontend/apps/shop");
  EXPECT_EQ(display_path(fs::path(std::string("a\xff"))), "a\xEF\xBF\xBD");
}

}  // namespace
}  // namespace mivora::overlay
