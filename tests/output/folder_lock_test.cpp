// One run at a time per output folder: the lock keeps a second holder out for as long as the
// first holds it, lets it in as soon as the first lets go, and goes with its holder.

#include "output/folder_lock.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <optional>
#include <thread>
#include <vector>

#include "../support/files.h"
#include "output/output_writer.h"

namespace mivora {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using test_support::TempDir;

TEST(OutputFolderLock, ASecondHolderWaitsThenGivesUpNamingTheFolder) {
  TempDir dir;
  auto first = OutputFolderLock::acquire(dir.path());
  ASSERT_TRUE(first) << first.error().message();
  EXPECT_TRUE(fs::is_regular_file(dir.path() / OUTPUT_LOCK_FILE_NAME));

  const auto started = std::chrono::steady_clock::now();
  auto second = OutputFolderLock::acquire(dir.path(), 200ms);
  EXPECT_GE(std::chrono::steady_clock::now() - started, 200ms);
  ASSERT_FALSE(second);
  EXPECT_EQ(second.error().message(),
            "another run of mivora-dedadiza is using '" + dir.path().string() + "'; try again when it has finished");

  // Let go: the file goes with it, and the next holder gets in at once.
  first->release();
  EXPECT_FALSE(fs::exists(dir.path() / OUTPUT_LOCK_FILE_NAME));
  auto third = OutputFolderLock::acquire(dir.path(), 0ms);
  EXPECT_TRUE(third);
}

TEST(OutputFolderLock, AWaitingHolderGetsInWhenTheFirstLetsGo) {
  TempDir dir;
  auto first = OutputFolderLock::acquire(dir.path());
  ASSERT_TRUE(first);
  std::thread letting_go([&] {
    std::this_thread::sleep_for(150ms);
    first->release();
  });
  const auto started = std::chrono::steady_clock::now();
  auto second = OutputFolderLock::acquire(dir.path(), 5000ms);
  const auto waited = std::chrono::steady_clock::now() - started;
  letting_go.join();
  ASSERT_TRUE(second) << second.error().message();
  EXPECT_GE(waited, 100ms);
  // The file the first holder removed is not the one held now: a third one is kept out.
  EXPECT_FALSE(OutputFolderLock::acquire(dir.path(), 0ms));
}

// What stands at the lock file's name is never followed or waited on.
TEST(OutputFolderLock, ALinkOrAPipeAtTheLockNameIsRefused) {
  TempDir dir;
  TempDir outside;
  const fs::path name = dir.path() / OUTPUT_LOCK_FILE_NAME;
  fs::create_symlink(outside.path() / "lock", name);
  auto linked = OutputFolderLock::acquire(dir.path(), 0ms);
  ASSERT_FALSE(linked);
  EXPECT_EQ(linked.error().message(),
            "I/O error at '" + name.string() + "': is a symbolic link; refusing to write through it");
  EXPECT_TRUE(fs::is_empty(outside.path()));

  fs::remove(name);
  ASSERT_EQ(::mkfifo(name.c_str(), 0600), 0);
  auto piped = OutputFolderLock::acquire(dir.path(), 0ms);
  ASSERT_FALSE(piped);
  EXPECT_EQ(piped.error().message(),
            "I/O error at '" + name.string() + "': is not a regular file; refusing to replace it");
}

// The temporary files of a killed run are leftovers once the lock is held: they go, in the
// folder and the folders directly in it. Nothing else goes, whatever its name.
TEST(OutputFolderLock, TakingTheLockRemovesWhatKilledRunsLeft) {
  TempDir dir;
  const char* leftovers[] = {".mivora-dedadiza-AbCdEf012345.tmp", "js/.mivora-dedadiza-zzzzzzzzzzzz.tmp"};
  const char* kept[] = {"orders.html", ".mivora-dedadiza-notes.tmp", "assets/css/.mivora-dedadiza-AbCdEf012345.tmp"};
  for (const char* name : leftovers) dir.write(name, "x");
  for (const char* name : kept) dir.write(name, "x");
  fs::create_directories(dir.path() / ".mivora-dedadiza-000000000000.tmp");
  fs::create_symlink(dir.path() / "orders.html", dir.path() / ".mivora-dedadiza-111111111111.tmp");

  auto lock = OutputFolderLock::acquire(dir.path(), 0ms);
  ASSERT_TRUE(lock);
  for (const char* name : leftovers) EXPECT_FALSE(fs::exists(dir.path() / name)) << name;
  for (const char* name : kept) EXPECT_TRUE(fs::exists(dir.path() / name)) << name;
  EXPECT_TRUE(fs::is_directory(dir.path() / ".mivora-dedadiza-000000000000.tmp"));
  EXPECT_TRUE(fs::is_symlink(dir.path() / ".mivora-dedadiza-111111111111.tmp"));
}

// Deeper folders are cleared by the writers of the run, each the first time one opens it
// under the lock and never again while the lock is held: a temporary file that comes later
// is the run's own. The next holder clears again.
TEST(OutputFolderLock, WritersClearEachDeeperFolderOnceUnderTheLock) {
  TempDir dir;
  const std::string deep = "assets/plugins/global/";
  const std::string left = ".mivora-dedadiza-AbCdEf012345.tmp";
  const std::string own = ".mivora-dedadiza-zzzzzzzzzzzz.tmp";
  dir.write(deep + left, "left by a killed run");
  {
    // Without the lock nothing is taken for a leftover.
    ASSERT_TRUE(write_output_bytes(dir.path(), deep + "a.js", "a"));
    EXPECT_TRUE(fs::exists(dir.path() / deep / left));
  }
  auto lock = OutputFolderLock::acquire(dir.path(), 0ms);
  ASSERT_TRUE(lock);
  EXPECT_TRUE(fs::exists(dir.path() / deep / left)) << "below the first level only a writer clears";
  ASSERT_TRUE(write_output_bytes(dir.path(), deep + "b.js", "b"));
  EXPECT_FALSE(fs::exists(dir.path() / deep / left));
  dir.write(deep + own, "the run's own");
  ASSERT_TRUE(write_output_bytes(dir.path(), deep + "c.js", "c"));
  EXPECT_TRUE(fs::exists(dir.path() / deep / own));
  lock->release();

  auto next = OutputFolderLock::acquire(dir.path(), 0ms);
  ASSERT_TRUE(next);
  ASSERT_TRUE(write_output_bytes(dir.path(), deep + "d.js", "d"));
  EXPECT_FALSE(fs::exists(dir.path() / deep / own));
  EXPECT_EQ(test_support::read_file(dir.path() / deep / "d.js"), "d");
}

// A folder below is cleared only under its own lock, and those of the folders between it
// and the held one, taken for the moment: one that another run holds keeps its temporary
// files, whether the lock is taken (a folder directly in) or a writer opens it (deeper); a
// stale lock file is taken and goes with the clearing, and none is left behind.
TEST(OutputFolderLock, AFolderBelowIsClearedOnlyUnderItsOwnLock) {
  struct Case {
    const char* name;
    const char* held;               // by another run; nullptr for none
    const char* stale;              // a lock file a killed run left; nullptr for none
    std::vector<std::string> kept;  // of the folders with a temporary file below
  };
  const Case cases[] = {
      {"all free", nullptr, nullptr, {}},
      {"a stale lock file directly in", nullptr, "js", {}},
      {"a stale lock file deeper", nullptr, "assets/css", {}},
      {"held directly in", "js", nullptr, {"js"}},
      {"held directly in, above a deeper one", "assets", nullptr, {"assets", "assets/css"}},
      {"held deeper", "assets/css", nullptr, {"assets/css"}},
  };
  const std::string temp = ".mivora-dedadiza-AbCdEf012345.tmp";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    for (const char* folder : {"js", "assets/css"}) fs::create_directories(dir.path() / folder);
    std::optional<OutputFolderLock> other_run;
    if (c.held != nullptr) {
      auto lock = OutputFolderLock::acquire(dir.path() / c.held, 0ms);
      ASSERT_TRUE(lock) << lock.error().message();
      other_run.emplace(std::move(*lock));
    }
    if (c.stale != nullptr) dir.write(std::string(c.stale) + "/" + OUTPUT_LOCK_FILE_NAME, "");
    const std::vector<std::string> below = {"js", "assets", "assets/css"};
    for (const std::string& folder : below) dir.write(folder + "/" + temp, "x");

    auto lock = OutputFolderLock::acquire(dir.path(), 0ms);
    ASSERT_TRUE(lock) << lock.error().message();
    ASSERT_TRUE(write_output_bytes(dir.path(), "assets/css/site.css", "css"));
    for (const std::string& folder : below) {
      const bool kept = std::find(c.kept.begin(), c.kept.end(), folder) != c.kept.end();
      EXPECT_EQ(fs::exists(dir.path() / folder / temp), kept) << folder;
      EXPECT_EQ(fs::exists(dir.path() / folder / OUTPUT_LOCK_FILE_NAME), c.held != nullptr && folder == c.held)
          << folder;
    }
    if (c.held != nullptr) {
      EXPECT_FALSE(OutputFolderLock::acquire(dir.path() / c.held, 0ms)) << "still held";
    }
  }
}

TEST(OutputFolderLock, AMissingFolderIsAnError) {
  TempDir dir;
  auto missing = OutputFolderLock::acquire(dir.path() / "none", 0ms);
  ASSERT_FALSE(missing);
  EXPECT_EQ(missing.error().message(), "I/O error at '" + (dir.path() / "none").string() + "': " +
                                           std::make_error_code(std::errc::no_such_file_or_directory).message());
}

}  // namespace
}  // namespace mivora
