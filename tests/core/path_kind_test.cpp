// What stands at a path, and a status that cannot be read told apart from nothing there; and
// the seam through which tests make a look at one file fail.

#include "core/path_kind.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>

#include "../support/failing_look.h"
#include "../support/files.h"
#include "core/read_bounds.h"
#include "core/text_file.h"

namespace mivora {
namespace {

namespace fs = std::filesystem;
using test_support::FailingLook;

TEST(PathKind, OnlyAMissingNameIsAbsent) {
  test_support::TempDir dir;
  const fs::path file = dir.write("page.html", "x");
  const fs::path fifo = dir.path() / "pipe";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  fs::create_symlink("page.html", dir.path() / "to-page");
  fs::create_symlink("nowhere", dir.path() / "dangling");
  fs::create_symlink("loop", dir.path() / "loop");
  struct Case {
    fs::path path;
    PathKind kind;
    std::string error;  // or the failure
  };
  const Case cases[] = {
      {file, PathKind::RegularFile, ""},
      {dir.path() / "to-page", PathKind::RegularFile, ""},
      {dir.path(), PathKind::Folder, ""},
      {fifo, PathKind::Other, ""},
      {dir.path() / "missing", PathKind::Absent, ""},
      {dir.path() / "dangling", PathKind::Absent, ""},
      {file / "below", PathKind::Absent, ""},
      {dir.path() / "loop", PathKind::Other, "Too many levels of symbolic links"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path.string());
    auto kind = path_kind(c.path);
    if (c.error.empty()) {
      ASSERT_TRUE(kind) << kind.error().message();
      EXPECT_EQ(*kind, c.kind);
    } else {
      ASSERT_FALSE(kind);
      EXPECT_EQ(kind.error().message(), c.error);
    }
  }
}

// The chosen look at the named file fails, as often as asked and no other: the status or the
// read, of that file only, the n-th time.
TEST(FailingLook, FailsTheChosenLookOfTheNamedFileOnly) {
  test_support::TempDir dir;
  const fs::path page = dir.write("fe/login.html", "x");
  const fs::path other = dir.write("fe/xlogin.html", "y");
  {
    FailingLook fault(FileLook::Read, "login.html", 1, std::make_error_code(std::errc::permission_denied));
    EXPECT_TRUE(read_regular_file(page, kMaxProjectPageBytes));
    EXPECT_TRUE(path_kind(page));
    EXPECT_TRUE(read_regular_file(other, kMaxProjectPageBytes));
    auto failed = read_regular_utf8_file(page, kMaxProjectPageBytes);
    ASSERT_FALSE(failed);
    EXPECT_EQ(failed.error().message, "Permission denied");
    EXPECT_EQ(failed.error().kind, ReadError::Kind::System);
    EXPECT_TRUE(fault.fired());
    EXPECT_TRUE(read_regular_file(page, kMaxProjectPageBytes));
  }
  {
    FailingLook fault(FileLook::Status, "fe/login.html", 0);
    auto failed = path_kind(page);
    ASSERT_FALSE(failed);
    EXPECT_EQ(failed.error(), std::errc::io_error);
    EXPECT_EQ(path_kind(page).value(), PathKind::RegularFile);
  }
  EXPECT_TRUE(read_regular_file(page, kMaxProjectPageBytes));
}

}  // namespace
}  // namespace mivora
