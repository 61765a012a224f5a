// What stands at a path, and a status that cannot be read told apart from nothing there; and
// the seam through which tests make a look at one file fail.

#include "core/path_kind.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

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
    std::string error;   // or the failure
    PathKind link_kind;  // with links not followed, which never fails here
  };
  const Case cases[] = {
      {file, PathKind::RegularFile, "", PathKind::RegularFile},
      {dir.path() / "to-page", PathKind::RegularFile, "", PathKind::Link},
      {dir.path(), PathKind::Folder, "", PathKind::Folder},
      {fifo, PathKind::Other, "", PathKind::Other},
      {dir.path() / "missing", PathKind::Absent, "", PathKind::Absent},
      {dir.path() / "dangling", PathKind::Absent, "", PathKind::Link},
      {file / "below", PathKind::Absent, "", PathKind::Absent},
      {dir.path() / "loop", PathKind::Other, "Too many levels of symbolic links", PathKind::Link},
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
    auto named = path_kind(c.path, Links::NotFollowed);
    ASSERT_TRUE(named) << named.error().message();
    EXPECT_EQ(*named, c.link_kind);
  }
}

// Two ways to one file have one identity; a name in an open folder and an open file are
// looked at without a path, and a missing name is absent while any other failure is one.
TEST(PathKind, IdentitiesAndLooksWithoutAPath) {
  test_support::TempDir dir;
  const fs::path file = dir.write("page.html", "12345");
  fs::create_symlink("page.html", dir.path() / "to-page");
  auto direct = path_status(file);
  auto through = path_status(dir.path() / "to-page");
  ASSERT_TRUE(direct && through);
  EXPECT_EQ(direct->identity, through->identity);
  EXPECT_EQ(direct->size, 5);
  EXPECT_NE(path_status(dir.path())->identity, direct->identity);

  const int folder = ::open(dir.path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  ASSERT_GE(folder, 0);
  EXPECT_EQ(entry_status(folder, "page.html")->identity, direct->identity);
  EXPECT_EQ(entry_status(folder, "to-page")->kind, PathKind::Link);
  EXPECT_EQ(entry_status(folder, "missing")->kind, PathKind::Absent);
  auto below = entry_status(folder, "page.html/below");
  ASSERT_FALSE(below);
  EXPECT_EQ(below.error(), std::errc::not_a_directory);
  auto own = open_file_status(folder);
  ASSERT_TRUE(own);
  EXPECT_EQ(own->kind, PathKind::Folder);
  EXPECT_EQ(own->identity, path_status(dir.path())->identity);
  ::close(folder);
  EXPECT_EQ(open_file_status(folder).error(), std::errc::bad_file_descriptor);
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
