// Changes that stand or fall together: whichever change fails, taking back the ones made
// before it leaves the folder exactly as it was; kept, they leave nothing of their own behind.

#include "output/file_changes.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>

#include "../support/failing_change.h"
#include "../support/files.h"

namespace mivora {
namespace {

namespace fs = std::filesystem;
using test_support::entry_tree;
using test_support::FailingChange;
using test_support::TempDir;

// Each test gets a temporary folder holding out/ with three files, which make_changes overwrites,
// archives or removes.
class FileChangesTest : public testing::Test {
 protected:
  void SetUp() override {
    dir_.write("out/a.html", "old a");
    dir_.write("out/js/b.js", "old b");
    dir_.write("out/gone.txt", "gone");
  }

  // Every kind of change, in a row; the first failure ends the row.
  Expected<Unit, OutputError> make_changes(FileChanges& changes) {
    // Each call records its change in `changes` before the next one runs. Returning at the first
    // failure leaves the earlier changes there to be taken back.
    if (auto r = changes.make_folders(base() / "new" / "deep"); !r) return r;
    if (auto r = changes.write(base(), "a.html", "new a"); !r) return r;
    if (auto r = changes.write(base(), "css/sub/c.css", "new c"); !r) return r;
    auto archived = changes.archive_and_write(base(), "js/b.js", "new b");
    // archive_and_write yields the archive's path on success, so only its error is passed on as
    // the Unit result.
    if (!archived) return unexpected(std::move(archived).error());
    // b.js has no earlier archive, so it takes number 000.
    EXPECT_EQ(*archived, "js/b.js.archive.000");
    return changes.remove(base(), "gone.txt");
  }

  fs::path base() const { return dir_.path() / "out"; }
  TempDir dir_;
};

TEST_F(FileChangesTest, AFailureAtAnyChangeIsTakenBackWhole) {
  const auto before = entry_tree(dir_.path());
  int changes_made = 0;
  // The fault is set up with the current count, and fired() tells whether it failed a change in
  // this run. The count rises until a run completes unfaulted, so each change point is made to
  // fail once.
  for (;; ++changes_made) {
    SCOPED_TRACE(changes_made);
    FailingChange fault(changes_made);
    FileChanges changes;
    auto made = make_changes(changes);
    if (!fault.fired()) {
      ASSERT_TRUE(made) << made.error().message();
      changes.keep();
      break;
    }
    ASSERT_FALSE(made);
    // The undo is checked two ways: undo()'s result must be empty, and the whole tree, contents
    // included, must equal the snapshot.
    EXPECT_TRUE(changes.undo().empty());
    EXPECT_EQ(entry_tree(dir_.path()), before);
  }
  // The five calls make at least ten separate filesystem changes, each of which failed once.
  EXPECT_GE(changes_made, 10);

  auto after = entry_tree(dir_.path());
  // After keep(): gone.txt is removed, the archive holds the old b, new parent folders exist for
  // css/sub, and no temporary or backup entries are left behind.
  EXPECT_EQ(after, (std::map<std::string, std::string>{
                       {"out", "<folder>"},
                       {"out/a.html", "new a"},
                       {"out/css", "<folder>"},
                       {"out/css/sub", "<folder>"},
                       {"out/css/sub/c.css", "new c"},
                       {"out/js", "<folder>"},
                       {"out/js/b.js", "new b"},
                       {"out/js/b.js.archive.000", "old b"},
                       {"out/new", "<folder>"},
                       {"out/new/deep", "<folder>"},
                   }));
}

// Without keep() or undo(), destroying the FileChanges object takes its changes back.
TEST_F(FileChangesTest, ChangesNeitherKeptNorTakenBackGoWithTheObject) {
  const auto before = entry_tree(dir_.path());
  {
    FileChanges changes;
    ASSERT_TRUE(make_changes(changes));
  }
  EXPECT_EQ(entry_tree(dir_.path()), before);
}

TEST_F(FileChangesTest, LinksAreRefusedBeforeAnythingChanges) {
  TempDir outside;
  dir_.write("outside-target.txt", "outside");
  // One link points at a file and another at a folder outside out/. Writing to either, or to a
  // path below the folder link, must be refused.
  fs::create_symlink(dir_.path() / "outside-target.txt", base() / "linked.html");
  fs::create_directory_symlink(outside.path(), base() / "linked");
  const auto before = entry_tree(dir_.path());
  FileChanges changes;
  for (const char* relative : {"linked.html", "linked/x.html"}) {
    auto written = changes.write(base(), relative, "x");
    ASSERT_FALSE(written) << relative;
    EXPECT_TRUE(written.error().message().ends_with("is a symbolic link; refusing to write through it"))
        << written.error().message();
  }
  auto removed = changes.remove(base(), "linked.html");
  ASSERT_FALSE(removed);
  EXPECT_TRUE(removed.error().message().ends_with("is a symbolic link; refusing to write through it"));
  // Each refusal came before any change: the tree is as it was, and nothing was created in the
  // linked-to folder.
  EXPECT_EQ(entry_tree(dir_.path()), before);
  EXPECT_TRUE(fs::is_empty(outside.path()));
}

}  // namespace
}  // namespace mivora
