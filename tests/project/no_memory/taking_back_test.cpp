// A run that fails for want of memory still takes back everything it did: the way back asks
// for no memory at all. A new project's folder (and the parents the run made) goes whole, an
// existing project is byte for byte as before, whether the run takes its changes back itself
// or leaves that to its destructor while an exception unwinds.

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "../../support/current_folder.h"
#include "../../support/files.h"
#include "output/change_faults.h"
#include "output/file_changes.h"
#include "output/folder_tree.h"
#include "project/output_run.h"
#include "refusing_allocator.h"

namespace mivora::test_support {
namespace {

namespace fs = std::filesystem;

const char* const WRITTEN[] = {"index.html", "js/app.js", "assets/css/site.css", "assets/media/logos/logo.svg"};

// A temporary file of a write cut short: the journal never heard of it.
const std::string UNRECORDED = ".mivora-dedadiza-AbCdEf012345.tmp";

void write_through_run(const fs::path& output) {
  FolderTree* tree = open_tree_of(output);
  ASSERT_NE(tree, nullptr);
  for (const char* relative : WRITTEN) {
    auto place = tree->place_of(relative, MissingFolders::Make);
    ASSERT_TRUE(place) << place.error().message();
    ASSERT_TRUE(tree->put_file(*place, relative, std::string("new ") + relative)) << relative;
  }
}

enum class Ending { TakeBack, Destructor };

TEST(TakingBackWithoutMemory, LeavesEveryFolderAsTheRunFoundIt) {
  struct Case {
    const char* name;
    project::FolderMode mode;
    Ending ending;
  };
  const Case cases[] = {
      {"new project, taken back", project::FolderMode::MustBeNew, Ending::TakeBack},
      {"new project, left to the destructor", project::FolderMode::MustBeNew, Ending::Destructor},
      {"existing project, taken back", project::FolderMode::MayExist, Ending::TakeBack},
      {"existing project, left to the destructor", project::FolderMode::MayExist, Ending::Destructor},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    const bool fresh = c.mode == project::FolderMode::MustBeNew;
    const fs::path output = dir.path() / (fresh ? "new/apps/shop" : "shop");
    if (!fresh) {
      dir.write("shop/index.html", "the user's index\n");
      dir.write("shop/js/app.js", "the user's app\n");
    }
    const auto before = entry_tree(dir.path());

    auto run = project::OutputRun::open(output, c.mode);
    ASSERT_TRUE(run);
    write_through_run(output);
    if (fresh) {
      // Left in the folders the run made, they are its own all the same.
      for (const char* folder : {"", "assets/media/logos"}) write_file(output / folder / UNRECORDED, "cut short");
    }

    std::vector<fs::path> not_restored;
    int refused = 0;
    {
      RefusedMemory no_memory;
      if (c.ending == Ending::TakeBack) {
        not_restored = (*run)->take_back();
      } else {
        run->reset();
      }
      refused = no_memory.refused();
    }
    EXPECT_EQ(refused, 0) << "the way back asked for memory";
    EXPECT_TRUE(not_restored.empty());
    EXPECT_EQ(entry_tree(dir.path()), before);
  }
}

// auth's way back: the files it changed in a project, and the folders it made for them.
TEST(TakingBackWithoutMemory, AnAuthRunsChangesGoToo) {
  TempDir dir;
  CurrentFolder in_dir(dir.path());
  dir.write("fe/shop/index.html", "the user's index\n");
  const auto before = entry_tree(dir.path());

  auto changes = std::make_unique<FileChanges>();
  ASSERT_TRUE(changes->lock_folder("fe/shop"));
  ASSERT_TRUE(changes->lock_folder("fe/payload"));
  ASSERT_TRUE(changes->write("fe/shop", "index.html", "guarded index\n"));
  ASSERT_TRUE(changes->write("fe/shop", "js/kvq_auth.js", "guard\n"));
  ASSERT_TRUE(changes->write("fe/payload", "app-config.json", "{}\n"));

  int refused = 0;
  {
    RefusedMemory no_memory;
    changes.reset();
    refused = no_memory.refused();
  }
  EXPECT_EQ(refused, 0) << "the way back asked for memory";
  EXPECT_EQ(entry_tree(dir.path()), before);
}

// A change that cannot be put back is named in the run's ERROR line; short of memory even
// for its name, the way back goes on all the same and leaves it unnamed.
TEST(TakingBackWithoutMemory, WhatCannotBePutBackGoesUnnamed) {
  TempDir dir;
  dir.write("shop/index.html", "the user's index\n");
  auto run = project::OutputRun::open(dir.path() / "shop", project::FolderMode::MayExist);
  ASSERT_TRUE(run);
  write_through_run(dir.path() / "shop");

  set_file_change_hook([](FileChange change) {
    return change == FileChange::Restore ? std::make_error_code(std::errc::io_error) : std::error_code();
  });
  std::vector<fs::path> not_restored;
  int refused = 0;
  {
    RefusedMemory no_memory;
    not_restored = (*run)->take_back();
    refused = no_memory.refused();
  }
  set_file_change_hook({});
  EXPECT_GT(refused, 0);
  EXPECT_TRUE(not_restored.empty());
  // Nothing is held any more: the next run gets the folder at once.
  EXPECT_TRUE(OutputFolderLock::acquire(dir.path() / "shop", std::chrono::milliseconds(0)));
}

}  // namespace
}  // namespace mivora::test_support
