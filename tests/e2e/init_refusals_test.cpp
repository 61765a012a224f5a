// `init` refusals end to end, and the staged starter payload never outliving the command.

#include <gtest/gtest.h>

#include "../support/run_program.h"

namespace mivora::test_support {
namespace {

bool is_empty_folder(const std::filesystem::path& folder) {
  return std::filesystem::directory_iterator(folder) == std::filesystem::directory_iterator();
}

TEST(InitRefusals, PluginAndOutputGoTogether) {
  const std::vector<std::vector<std::string>> calls = {
      {"init", "--plugin", "vanilla-js-custom"},
      {"init", "-o", "app"},
  };
  for (const auto& args : calls) {
    TempDir dir;
    RunResult r = run_program(args, {.cwd = dir.path()});
    EXPECT_EQ(r.exit_code, 1);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err,
              "ERROR: --plugin and --output are both required in non-interactive mode.\n"
              "Hint: run `mivora-dedadiza init` without arguments for interactive mode.\n");
    EXPECT_TRUE(is_empty_folder(dir.path()));
  }
}

TEST(InitRefusals, ExistingFolderWithoutOverwrite) {
  TempDir dir;
  TempDir tmp;
  dir.write("app/keep.txt", "mine");
  RunResult r = run_program({"init", "--plugin", "vanilla-js-custom", "-o", "app"},
                            {.cwd = dir.path(), .env = {{"TMPDIR", tmp.path().string()}}});
  EXPECT_EQ(r.exit_code, 1);
  EXPECT_EQ(r.err, "Output directory already exists: app\nUse --overwrite to replace existing files.\n");
  EXPECT_EQ(read_file(dir.path() / "app/keep.txt"), "mine");
  EXPECT_TRUE(is_empty_folder(tmp.path()));
}

TEST(InitRefusals, PluginWithoutInitSupportLeavesNoTemporaryFile) {
  for (const char* plugin : {"vanilla-js-basic", "no-such-plugin"}) {
    TempDir dir;
    TempDir tmp;
    RunResult r = run_program({"init", "--plugin", plugin, "-o", "app"},
                              {.cwd = dir.path(), .env = {{"TMPDIR", tmp.path().string()}}});
    EXPECT_EQ(r.exit_code, 1) << plugin;
    EXPECT_EQ(r.out, "") << plugin;
    EXPECT_EQ(r.err, std::string("ERROR: Plugin '") + plugin +
                         "' does not support the init feature.\n"
                         "Built-in plugins that support init: `vanilla-js-auth`, `vanilla-js-custom`.\n")
        << plugin;
    EXPECT_TRUE(is_empty_folder(tmp.path())) << plugin;
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "app")) << plugin;
  }
}

// A text option that goes into the starter payload is named when it is not UTF-8, before
// anything is staged or created (it used to surface as an unreadable payload file
// "/proc/self/fd/3" that the user never named).
TEST(InitRefusals, TextOptionsThatAreNotUtf8AreNamed) {
  const std::string bad = "Shop\xff";
  const std::string shown = "Shop\xef\xbf\xbd";  // the broken byte as U+FFFD
  for (const char* option :
       {"--app-name", "--app-code", "--api-base-url", "--auth-app-code", "--auth-api-url", "--plugin"}) {
    SCOPED_TRACE(option);
    TempDir dir;
    TempDir tmp;
    std::vector<std::string> args = {"init", "-o", "app"};
    if (std::string(option) != "--plugin") args.insert(args.end(), {"--plugin", "vanilla-js-custom"});
    args.insert(args.end(), {option, bad});
    RunResult r = run_program(args, {.cwd = dir.path(), .env = {{"TMPDIR", tmp.path().string()}}});
    EXPECT_EQ(r.exit_code, 1);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, "ERROR: " + std::string(option) + " '" + shown + "' is not valid UTF-8 text\n");
    EXPECT_TRUE(is_empty_folder(dir.path()));
    EXPECT_TRUE(is_empty_folder(tmp.path()));
  }
}

TEST(InitRefusals, UnusableTemporaryFolderIsOneErrorLine) {
  TempDir dir;
  RunResult r = run_program({"init", "--plugin", "vanilla-js-custom", "-o", "app"},
                            {.cwd = dir.path(), .env = {{"TMPDIR", (dir.path() / "missing").string()}}});
  EXPECT_EQ(r.exit_code, 1);
  EXPECT_TRUE(r.err.starts_with("ERROR: ")) << r.err;
  EXPECT_NE(r.err.find(" at path \""), std::string::npos) << r.err;
  EXPECT_FALSE(std::filesystem::exists(dir.path() / "app"));

  // Nothing of the failed run is in the way of its retry.
  RunResult retry = run_program({"init", "--plugin", "vanilla-js-custom", "-o", "app"}, {.cwd = dir.path()});
  EXPECT_EQ(retry.exit_code, 0) << retry.err;
  EXPECT_TRUE(std::filesystem::is_regular_file(dir.path() / "app/index.html"));
}

}  // namespace
}  // namespace mivora::test_support
