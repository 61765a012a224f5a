// The locks of an `auth` run: the folders a look finds, each locked once however it is named,
// and looked at again under the locks, so that a run never acts on folders it does not hold.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "../support/files.h"
#include "output/folder_lock.h"
#include "overlay/change_locks.h"

namespace mivora::overlay {
namespace {

namespace fs = std::filesystem;
using test_support::TempDir;

bool locked_here(const fs::path& folder) { return fs::exists(folder / OUTPUT_LOCK_FILE_NAME); }

// A removal leaves out what is missing; a folder named twice (through a link) is locked once,
// rather than waiting for its own lock.
TEST(LockInIdentityOrder, EachFolderOnceHoweverItIsNamed) {
  TempDir dir;
  fs::create_directories(dir.path() / "a");
  fs::create_directories(dir.path() / "c");
  fs::create_directory_symlink("a", dir.path() / "alias");
  FileChanges changes;
  auto locked = lock_in_identity_order(
      changes, {dir.path() / "c", dir.path() / "alias", dir.path() / "a", dir.path() / "missing"},
      MissingChangedFolders::LeaveOut);
  ASSERT_TRUE(locked) << locked.error();
  EXPECT_EQ(locked->size(), 2u);
  EXPECT_TRUE(locked_here(dir.path() / "a"));
  EXPECT_TRUE(locked_here(dir.path() / "c"));
  EXPECT_FALSE(fs::exists(dir.path() / "missing")) << "a missing folder is left out, not made";
  changes.keep();
  EXPECT_FALSE(locked_here(dir.path() / "a"));
}

// A look that gives `answers` in turn, the last one from then on.
FolderLook scripted_look(std::vector<std::vector<fs::path>> answers) {
  auto asked = std::make_shared<std::size_t>(0);
  return [=] { return answers[std::min((*asked)++, answers.size() - 1)]; };
}

TEST(LockLookedAtFolders, LooksAgainUnderTheLocks) {
  TempDir dir;
  const fs::path before = dir.path() / "before";
  const fs::path after = dir.path() / "after";
  struct Case {
    const char* name;
    std::vector<std::vector<fs::path>> answers;
    std::optional<fs::path> held;  // nothing when no change set comes back
  };
  const Case cases[] = {
      {"the same answer each time", {{before}}, before},
      // The look under the first locks finds "after": those are let go, "after" is locked.
      {"changed once before the locks were held", {{before}, {after}}, after},
      {"changing each time", {{before}, {after}, {before}, {after}}, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto changes = lock_looked_at_folders(scripted_look(c.answers), MissingChangedFolders::Make);
    ASSERT_TRUE(changes) << changes.error();
    ASSERT_EQ(*changes != nullptr, c.held.has_value());
    // A folder made for a lock that was let go is taken back with it.
    EXPECT_EQ(fs::exists(before), c.held == before);
    EXPECT_EQ(fs::exists(after), c.held == after);
    if (!c.held) continue;
    EXPECT_TRUE(locked_here(*c.held));
    (*changes)->undo();
    EXPECT_FALSE(fs::exists(*c.held));
  }
}

}  // namespace
}  // namespace mivora::overlay
