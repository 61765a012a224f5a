#include "payload/payload_path.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "../support/failing_look.h"
#include "payload_fixture.h"

namespace mivora {
namespace {

namespace fs = std::filesystem;
using PayloadPath = testing_support::TempFolderTest;

TEST_F(PayloadPath, BareNamePrefersThePayloadFolder) {
  write("payload/app.json", "{}");
  write("app.json", "{}");
  auto found = resolve_payload_path("app.json");
  ASSERT_TRUE(found);
  EXPECT_EQ(*found, root_ / "payload" / "app.json");

  fs::remove(root_ / "payload" / "app.json");
  found = resolve_payload_path("app.json");
  ASSERT_TRUE(found);
  EXPECT_EQ(*found, root_ / "app.json");
}

TEST_F(PayloadPath, PathWithFolderPartIsUsedAsGiven) {
  write("sub/app.json", "{}");
  auto found = resolve_payload_path("sub/app.json");
  ASSERT_TRUE(found);
  EXPECT_EQ(*found, fs::path("sub/app.json"));

  write("payload/other/app.json", "{}");
  found = resolve_payload_path("other/app.json");
  ASSERT_TRUE(found);
  EXPECT_EQ(*found, root_ / "payload" / "other" / "app.json");

  const fs::path absolute = root_ / "sub" / "app.json";
  found = resolve_payload_path(absolute);
  ASSERT_TRUE(found);
  EXPECT_EQ(*found, absolute);
}

TEST_F(PayloadPath, NotFoundListsBothLocationsInOrder) {
  auto missing = resolve_payload_path("sub/app.json");
  ASSERT_FALSE(missing);
  ASSERT_EQ(missing.error().searched.size(), 2u);
  EXPECT_EQ(missing.error().searched[0], root_ / "payload" / "sub" / "app.json");
  EXPECT_EQ(missing.error().searched[1], root_ / "sub" / "app.json");

  const PayloadNotFoundReport report = payload_not_found_report("sub/app.json", missing.error());
  EXPECT_EQ(report.error_line, "ERROR: Payload file is not found: sub/app.json");
  EXPECT_EQ(report.heading, "Searched locations:");
  ASSERT_EQ(report.location_lines.size(), 2u);
  EXPECT_EQ(report.location_lines[0], "  - " + (root_ / "payload/sub/app.json").string());
  EXPECT_EQ(report.location_lines[1], "  - " + (root_ / "sub/app.json").string());
}

TEST_F(PayloadPath, MissingAbsolutePathIsOneLocation) {
  const fs::path absolute = root_ / "nowhere" / "app.json";
  auto missing = resolve_payload_path(absolute);
  ASSERT_FALSE(missing);
  EXPECT_EQ(missing.error().searched, std::vector<fs::path>{absolute});
  EXPECT_EQ(payload_not_found_report(absolute.string(), missing.error()).location_lines,
            std::vector<std::string>{"  - " + absolute.string()});
}

// A file anywhere in the search wins over a folder; with no file, a folder or a link loop is
// found all the same, for the loader to say what it is ("Is a directory") instead of "not
// found". A dangling link is nothing.
TEST_F(PayloadPath, FoldersAndLinkLoopsAreFoundWhenNoFileIs) {
  fs::create_directories(root_ / "payload" / "app.json");
  fs::create_directories(root_ / "app.json");
  fs::create_directories(root_ / "payload" / "both.json");
  write("both.json", "{}");
  fs::create_symlink(root_ / "loop.json", root_ / "loop.json");
  fs::create_symlink(root_ / "nowhere.json", root_ / "dangling.json");
  struct Case {
    fs::path given;
    fs::path found;  // empty: not found
  };
  const Case cases[] = {
      {"app.json", root_ / "payload" / "app.json"},
      {"./app.json", "./app.json"},
      {root_ / "app.json", root_ / "app.json"},
      {"both.json", root_ / "both.json"},
      {"loop.json", root_ / "loop.json"},
      {"./loop.json", "./loop.json"},
      {"dangling.json", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.given.string());
    auto r = resolve_payload_path(c.given);
    if (c.found.empty()) {
      EXPECT_FALSE(r);
    } else {
      ASSERT_TRUE(r);
      EXPECT_EQ(*r, c.found);
    }
  }
}

// A place whose status cannot be read (a failing disk) may hold the payload: the search stops
// there, for the loader to say why it cannot be read, rather than going on to another file.
TEST_F(PayloadPath, APlaceWhoseStatusCannotBeReadEndsTheSearch) {
  write("payload/app.json", "{}");
  write("app.json", "{}");
  write("payload/sub/app.json", "{}");
  write("sub/app.json", "{}");
  struct Case {
    fs::path given;
    std::string failing;  // the place whose first status look fails
    fs::path found;
  };
  const Case cases[] = {
      {"app.json", "payload/app.json", root_ / "payload" / "app.json"},
      {"sub/app.json", "sub/app.json", "sub/app.json"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.given.string());
    test_support::FailingLook fault(FileLook::Status, c.failing, 0);
    auto r = resolve_payload_path(c.given);
    EXPECT_TRUE(fault.fired());
    ASSERT_TRUE(r);
    EXPECT_EQ(*r, c.found);
  }
}

// A device or a FIFO is found, so that the loader can refuse it by name ("not a regular
// file") instead of a "not found" for something that is there.
TEST_F(PayloadPath, SpecialFilesAreFoundForTheLoaderToRefuse) {
  ASSERT_EQ(::mkfifo((root_ / "pipe.json").c_str(), 0600), 0);
  auto found = [](const fs::path& p) {
    auto r = resolve_payload_path(p);
    return r ? *r : fs::path("(not found)");
  };
  EXPECT_EQ(found("./pipe.json"), fs::path("./pipe.json"));
  EXPECT_EQ(found("pipe.json"), root_ / "pipe.json");
  EXPECT_EQ(found("/dev/null"), fs::path("/dev/null"));
}

}  // namespace
}  // namespace mivora
