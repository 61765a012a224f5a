// Output paths and names on the command line of every command that writes: an empty path or
// a line break is refused before anything happens, and a path through a folder that does not
// exist yet ("-o a/../b") is taken the short way, leaving no such folder behind.

#include <gtest/gtest.h>

#include <string>

#include "../support/run_program.h"

namespace mivora::test_support {
namespace {

namespace fs = std::filesystem;

// Smallest payload the writing commands accept in these tests: one page, "orders", with a single
// text field. Generating from it yields orders.html, the file the second test looks for.
const std::string PAYLOAD =
    R"({"appConfig":{"appName":"Shop","appCode":"shop","plugin":"vanilla-js-basic","apiBaseUrl":"http://x/api"},)"
    R"("pages":[{"pageId":"orders","pageTitle":"Orders","primaryKey":"code","displayField":"code","apiPath":"orders",)"
    R"("fields":[{"name":"code","type":"text","label":"Code"}]}]})";

// Counts only the direct entries of a folder, without recursion. directory_iterator does not list
// "." or "..", so an empty folder gives 0.
std::size_t entries_in(const fs::path& folder) {
  return static_cast<std::size_t>(std::distance(fs::directory_iterator(folder), fs::directory_iterator()));
}

TEST(CommandLinePaths, EmptyPathsAndLineBreaksAreRefusedBeforeAnyWork) {
  struct Case {
    std::vector<std::string> args;
    std::string err;
  };
  // Each case expects exit 1 and one exact "ERROR:" line. Line breaks inside the value are printed
  // escaped as \n or \r, so the message itself stays on one line.
  const Case cases[] = {
      {{"init", "--plugin", "vanilla-js-custom", "-o", ""}, "ERROR: --output must not be empty.\n"},
      {{"init", "--plugin", "vanilla-js-custom", "-o", "my\napp"},
       "ERROR: --output 'my\\napp' must not contain a line break.\n"},
      {{"plugins", "scaffold", "--id", "demo", "-o", ""}, "ERROR: --output must not be empty.\n"},
      {{"plugins", "scaffold", "--id", "demo", "-o", "demo\r"},
       "ERROR: --output 'demo\\r' must not contain a line break.\n"},
      {{"plugins", "scaffold", "--id", "de\nmo", "-o", "demo"},
       "ERROR: --id 'de\\nmo' must not contain a line break.\n"},
      {{"auth", "--create", "--project", "sh\nop"}, "ERROR: --project 'sh\\nop' must not contain a line break.\n"},
      {{"auth", "--remove", "--project", "."},
       "ERROR: --project '.' must name a folder of its own, not the frontend folder itself.\n"},
      {{"auth", "--create", "--project", "shop", "--frontend-path", "front\nend"},
       "ERROR: --frontend-path 'front\\nend' must not contain a line break.\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.args[0] + " " + c.args[1]);
    // Fresh folders for every case: one holds an existing project file, and tmp is set as TMPDIR
    // so that any temporary file the run left would be counted.
    TempDir dir;
    TempDir tmp;
    dir.write("frontend/apps/shop/index.html", "mine");
    RunResult r = run_program(c.args, {.cwd = dir.path(), .env = {{"TMPDIR", tmp.path().string()}}});
    EXPECT_EQ(r.exit_code, 1);
    EXPECT_EQ(r.err, c.err);
    EXPECT_EQ(r.out, "");
    // The project file must be unchanged, with nothing new at top level or in the temporary
    // folder. This shows the refusal came before any write.
    EXPECT_EQ(file_tree(dir.path()), (std::map<std::string, std::string>{{"frontend/apps/shop/index.html", "mine"}}));
    EXPECT_EQ(entries_in(dir.path()), 1u);
    EXPECT_EQ(entries_in(tmp.path()), 0u);
  }
}

TEST(CommandLinePaths, DetoursThroughMissingFoldersLeaveNoFolderBehind) {
  struct Case {
    std::vector<std::string> args;
    std::string made;  // a file the run writes under the folder it reaches
  };
  // Each output path passes through folders that do not exist. made is where the file must appear
  // once the path is taken the short way, e.g. "a/x/../../b" becomes "b".
  const Case cases[] = {
      {{"generate", "-p", "app.json", "-o", "a/x/../../b"}, "b/orders.html"},
      {{"generate", "-p", "app.json", "--project", "shop", "--frontend-path", "a/../apps"}, "apps/shop/orders.html"},
      {{"init", "--plugin", "vanilla-js-custom", "-o", "a/../b"}, "b/index.html"},
      {{"plugins", "scaffold", "--id", "demo", "-o", "a/../b"}, "b/plugin.json"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.args[0] + " " + c.made);
    TempDir dir;
    dir.write("app.json", PAYLOAD);
    RunResult r = run_program(c.args, {.cwd = dir.path()});
    EXPECT_EQ(r.exit_code, 0) << r.err;
    EXPECT_TRUE(fs::is_regular_file(dir.path() / c.made));
    // The detour folder "a" must never be created, even briefly, since it would stay behind.
    EXPECT_FALSE(fs::exists(dir.path() / "a"));
  }

  // The short way is also the one the existing-folder check looks at.
  TempDir dir;
  // b already holds a file, so the short form of "a/../b" meets an existing folder.
  dir.write("app.json", PAYLOAD);
  dir.write("b/keep.txt", "mine");
  RunResult again = run_program({"generate", "-p", "app.json", "-o", "a/../b"}, {.cwd = dir.path()});
  EXPECT_EQ(again.exit_code, 1);
  // The refusal names the short path "b", not the path as typed. This shows the existing-folder
  // check looks at the resolved folder, and it stops the run before anything is written.
  EXPECT_EQ(again.err, "Output directory already exists: b\nUse --overwrite to replace existing files.\n");
  EXPECT_FALSE(fs::exists(dir.path() / "a"));
  EXPECT_FALSE(fs::exists(dir.path() / "b/orders.html"));
}

}  // namespace
}  // namespace mivora::test_support
