/*
 * Checks that OutputFolder::create makes a folder with any missing parents, and that
 * remove_if_unused then takes away only the folders that creation made and that are still empty.
 * Each case of the first test runs in its own TempDir. It prepares the folder with `before`,
 * creates the output, adds outside entries with `during`, then calls remove_if_unused and checks
 * `kept` and `gone`. The second test shows that a creation that fails returns its error and leaves
 * the existing file's bytes as they were.
 */
#include "project/output_folder.h"

#include <gtest/gtest.h>

#include <functional>

#include "../support/files.h"

namespace mivora::project {
namespace {

namespace fs = std::filesystem;
using test_support::TempDir;
using test_support::write_file;

// What a failed run finds and leaves: `before` prepares the temporary folder, the run claims
// `output`, `during` stands for what others made meanwhile (what the run writes itself it
// takes back before); afterwards `kept` (when given) still exists and `gone` (when given) does
// not.
TEST(OutputFolder, AFailedRunRemovesOnlyWhatItCreatedAndLeftEmpty) {
  // A no-op used for `before` or `during` when a case needs no preparation or no outside entries.
  const auto nothing = [](const fs::path&) {};
  // One scenario: `output` is relative to the temporary folder, and `kept` and `gone` are relative
  // paths checked after the cleanup.
  struct Case {
    std::string title;
    std::function<void(const fs::path&)> before;
    std::string output;
    std::function<void(const fs::path&)> during;
    std::string kept;
    std::string gone;
  } cases[] = {
      {"new folder", nothing, "out", nothing, "", "out"},
      {"new folder and parents", nothing, "a/b/out", nothing, "", "a"},
      {"trailing dot", nothing, "out/.", nothing, "", "out"},
      {"an empty folder it did not make keeps it", nothing, "out",
       [](const fs::path& o) { fs::create_directories(o / "js/x"); }, "out/js/x", ""},
      {"another's empty folder beside it keeps the parents", nothing, "a/b/out",
       [](const fs::path& o) { fs::create_directories(o.parent_path() / "other"); }, "a/b/other", "a/b/out"},
      {"a file inside keeps it and its parents", nothing, "a/out",
       [](const fs::path& o) { write_file(o / "js/common.js", "x"); }, "a/out/js/common.js", ""},
      {"an existing folder is never touched", [](const fs::path& t) { fs::create_directories(t / "out"); }, "out",
       nothing, "out", ""},
      {"an existing parent stays", [](const fs::path& t) { fs::create_directories(t / "a"); }, "a/out", nothing, "a",
       "a/out"},
  };
  // A fresh TempDir per case keeps one case's folders from reaching the next. In "new folder and
  // parents", create makes a, a/b and a/b/out, and since nothing is added, all three go. In
  // "another's empty folder beside it", a/b also holds `other`, so only a/b/out goes.
  for (const auto& c : cases) {
    TempDir tmp;
    c.before(tmp.path());
    const fs::path output = tmp.path() / c.output;

    auto folder = OutputFolder::create(output);
    ASSERT_TRUE(folder) << c.title << ": " << folder.error().message();
    // The folder must already exist here, so that `during` can write into it.
    ASSERT_TRUE(fs::is_directory(output)) << c.title;
    c.during(output);
    folder->remove_if_unused();

    // Each check runs only when its path is given.
    if (!c.kept.empty()) {
      EXPECT_TRUE(fs::exists(tmp.path() / c.kept)) << c.title;
    }
    if (!c.gone.empty()) {
      EXPECT_FALSE(fs::exists(tmp.path() / c.gone)) << c.title;
    }
  }
}

// The parent "a/file" is a regular file, so creating a folder below it fails with not_a_directory.
TEST(OutputFolder, AFailedCreationLeavesNothingBehind) {
  TempDir tmp;
  write_file(tmp.path() / "a/file", "x");
  auto folder = OutputFolder::create(tmp.path() / "a/file/out");
  ASSERT_FALSE(folder);
  EXPECT_EQ(folder.error(), std::make_error_code(std::errc::not_a_directory));
  EXPECT_EQ(test_support::read_file(tmp.path() / "a/file"), "x");
}

}  // namespace
}  // namespace mivora::project
