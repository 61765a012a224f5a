#include "project/command_line_paths.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "../support/current_folder.h"
#include "../support/files.h"

namespace mivora::project {
namespace {

namespace fs = std::filesystem;

TEST(CommandLinePaths, EmptyOutputPathsAndLineBreaksAreRefused) {
  struct Case {
    std::string path;
    std::optional<std::string> message;
  };
  const Case cases[] = {
      {"out", std::nullopt},
      {"a/../b", std::nullopt},
      {" ", std::nullopt},  // an odd name, but a name
      {"", "--output must not be empty."},
      {"out\n", "--output 'out\\n' must not contain a line break."},
      {"a\r\nb", "--output 'a\\r\\nb' must not contain a line break."},
      {"a\vb\fc", "--output 'a\\vb\\fc' must not contain a line break."},
      {"a\u0085b\u2029", "--output 'a\\u0085b\\u2029' must not contain a line break."},
  };
  for (const auto& c : cases) EXPECT_EQ(check_output_path("--output", c.path), c.message) << c.path;
  EXPECT_EQ(check_no_line_break("--id", "my-plugin"), std::nullopt);
  EXPECT_EQ(check_no_line_break("--id", "my\nplugin"), "--id 'my\\nplugin' must not contain a line break.");
}

// A step into a folder that is not there and straight out again is left out, so the folder
// is never made; a step out of a folder that exists (a link, perhaps) stays for the system.
TEST(CommandLinePaths, DetoursThroughMissingFoldersAreLeftOut) {
  test_support::TempDir tmp;
  test_support::CurrentFolder here(tmp.path());
  fs::create_directories("real/inner");
  fs::create_directory_symlink(tmp.path() / "real/inner", "link");
  struct Case {
    const char* path;
    const char* taken;
  };
  const Case cases[] = {
      {"a/../b", "b"},
      {"./a/../b", "./b"},
      {"a/b/../../c", "c"},
      {"a/./b/../../c", "c"},
      {"a/..", "."},
      {"real/a/../b", "real/b"},
      {"a/../real/../b", "real/../b"},  // real exists: its ".." is the system's to follow
      {"link/../b", "link/../b"},       // leads to real/b, not to ./b
      {"link/x/../y", "link/y"},
      {"../out", "../out"},
      {"out/.", "out/."},  // nothing left out: exactly as typed
      {"out", "out"},
  };
  for (const auto& c : cases) EXPECT_EQ(without_detours(c.path).value().string(), c.taken) << c.path;
  const fs::path absolute = tmp.path() / "a/../b";
  EXPECT_EQ(without_detours(absolute).value(), tmp.path() / "b");
  EXPECT_FALSE(fs::exists("a"));
}

}  // namespace
}  // namespace mivora::project
