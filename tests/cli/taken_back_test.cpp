// How a run in its held output folder ends: a failed run's error keeps its kind when changes
// could not be put back (they are named after its message), and a run whose report cannot be
// made before its changes are kept has them taken back.

#include <gtest/gtest.h>

#include <filesystem>
#include <new>
#include <string>

#include "../support/files.h"
#include "cli/report.h"
#include "cli/taken_back.h"
#include "output/change_faults.h"
#include "output/folder_tree.h"
#include "project/output_run.h"

namespace mivora::test_support {
namespace {

namespace fs = std::filesystem;

using Outcome = Expected<GenerateResult, CommandError>;

GenerateResult& result_of(GenerateResult& result) { return result; }

// An output run over the user's project `shop` that has replaced its index.html.
std::unique_ptr<project::OutputRun> run_that_replaced_index(const TempDir& dir) {
  dir.write("shop/index.html", "the user's index\n");
  auto run = project::OutputRun::open(dir.path() / "shop", project::FolderMode::MayExist);
  EXPECT_TRUE(run);
  FolderTree* tree = open_tree_of(dir.path() / "shop");
  auto place = tree->place_of("index.html", MissingFolders::Make);
  EXPECT_TRUE(place);
  EXPECT_TRUE(tree->put_file(*place, "index.html", "the run's index\n"));
  return std::move(*run);
}

TEST(KeepOrTakeBack, AnErrorKeepsItsKindWithWhatCouldNotBePutBackNamed) {
  const Outcome errors[] = {
      unexpected(CommandError(PluginError(PluginError::LoadFailed{"vanilla-js-basic", "render failed"}))),
      unexpected(CommandError(CommandError::OutputExists{"shop"})),
  };
  for (const Outcome& error : errors) {
    const std::string message = command_error_message(error.error());
    SCOPED_TRACE(message);
    TempDir dir;
    auto run = run_that_replaced_index(dir);
    set_file_change_hook([](FileChange change) {
      return change == FileChange::Restore ? std::make_error_code(std::errc::io_error) : std::error_code();
    });
    Outcome outcome = error;
    const bool kept = cli::keep_or_take_back(*run, outcome, result_of, [](GenerateResult&) {});
    set_file_change_hook({});

    EXPECT_FALSE(kept);
    ASSERT_FALSE(outcome);
    EXPECT_EQ(outcome.error().variant().index(), error.error().variant().index());
    EXPECT_EQ(command_error_message(outcome.error()),
              message + "; could not put back '" + (dir.path() / "shop/index.html").string() + "'");
    // Shown as it reads: an existing folder whose run changed files it could not put back
    // is no plain refusal.
    testing::internal::CaptureStderr();
    cli::print_command_error(outcome.error());
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "ERROR: " + command_error_message(outcome.error()) + "\n");
  }
}

// The report is made just before the changes are kept; when it cannot be (no memory left),
// the changes are still the run's to take back, as the exception unwinds past its owner.
TEST(KeepOrTakeBack, AReportThatCannotBeMadeLeavesTheChangesToBeTakenBack) {
  TempDir dir;
  auto run = run_that_replaced_index(dir);
  GenerateResult succeeded;
  succeeded.success = true;
  Outcome outcome = succeeded;
  bool reported = false;
  EXPECT_THROW(cli::keep_or_take_back(*run, outcome, result_of,
                                      [&](GenerateResult& result) {
                                        reported = result.success;
                                        throw std::bad_alloc();
                                      }),
               std::bad_alloc);
  EXPECT_TRUE(reported);
  run.reset();
  EXPECT_EQ(read_file(dir.path() / "shop/index.html"), "the user's index\n");

  // Made, the report comes first and the changes are kept.
  auto kept_run = run_that_replaced_index(dir);
  EXPECT_TRUE(cli::keep_or_take_back(*kept_run, outcome, result_of, [](GenerateResult&) {}));
  kept_run.reset();
  EXPECT_EQ(read_file(dir.path() / "shop/index.html"), "the run's index\n");
}

}  // namespace
}  // namespace mivora::test_support
