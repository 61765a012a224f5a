// `generate` refusals end to end: the exact texts, streams and exit codes, and that a refused
// run leaves nothing behind.

#include <gtest/gtest.h>

#include "../support/run_program.h"

namespace mivora::test_support {
namespace {

const std::string VALID_PAYLOAD =
    R"({"appConfig":{"appName":"Shop","appCode":"shop","plugin":"vanilla-js-basic","apiBaseUrl":"http://x/api"},)"
    R"("pages":[{"pageId":"orders","pageTitle":"Orders","fields":[{"name":"code","type":"text","label":"Code"}]}]})";

struct Refusal {
  const char* what;
  std::vector<std::string> args;
  std::string err;
};

TEST(GenerateRefusals, OptionChecksBeforeAnyWork) {
  const Refusal refusals[] = {
      {"neither output nor project",
       {"generate", "-p", "app.json"},
       "ERROR: exactly one of --output or --project is required.\n"
       "Hint: mivora-dedadiza generate --payload=<file> --output=<dir> (or --project=<name>)\n"},
      {"both output and project",
       {"generate", "-p", "app.json", "-o", "out", "--project", "shop"},
       "ERROR: --output and --project are mutually exclusive; provide exactly one.\n"},
      {"blank project", {"generate", "-p", "app.json", "--project", " \t "}, "ERROR: --project must not be empty.\n"},
      {"traversal",
       {"generate", "-p", "app.json", "--project", " ../shop "},
       "ERROR: --project '../shop' must not contain '..' (path traversal).\n"},
      {"separator",
       {"generate", "-p", "app.json", "--project", "a\\b"},
       "ERROR: --project 'a\\b' must not contain a path separator ('/' or '\\').\n"},
      {"drive prefix",
       {"generate", "-p", "app.json", "--project", "C:shop"},
       "ERROR: --project 'C:shop' must not be an absolute path.\n"},
      {"the frontend folder itself",
       {"generate", "-p", "app.json", "--project", " . ", "--frontend-path", "frontend"},
       "ERROR: --project '.' must name a folder of its own, not the frontend folder itself.\n"},
      {"line break in the project name",
       {"generate", "-p", "app.json", "--project", "sh\nop"},
       "ERROR: --project 'sh\\nop' must not contain a line break.\n"},
      {"line break in the frontend path",
       {"generate", "-p", "app.json", "--project", "shop", "--frontend-path", "front\r\nend"},
       "ERROR: --frontend-path 'front\\r\\nend' must not contain a line break.\n"},
      {"empty output path", {"generate", "-p", "app.json", "-o", ""}, "ERROR: --output must not be empty.\n"},
      {"line break in the output path",
       {"generate", "-p", "app.json", "-o", "out\n"},
       "ERROR: --output 'out\\n' must not contain a line break.\n"},
      {"form scope without page",
       {"generate", "-p", "app.json", "-o", "out", "--scope", "form"},
       "ERROR: --page is required when --scope is form\n"},
      // The option checks come before the payload lookup.
      {"form scope without page, no payload",
       {"generate", "-p", "missing.json", "-o", "out", "--scope", "form"},
       "ERROR: --page is required when --scope is form\n"},
  };
  for (const auto& refusal : refusals) {
    TempDir dir;
    dir.write("app.json", VALID_PAYLOAD);
    RunResult r = run_program(refusal.args, {.cwd = dir.path()});
    EXPECT_EQ(r.exit_code, 1) << refusal.what;
    EXPECT_EQ(r.err, refusal.err) << refusal.what;
    EXPECT_EQ(r.out, "") << refusal.what;
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "out")) << refusal.what;
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "frontend")) << refusal.what;
    // Nor any other folder: the payload is all there is.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), std::filesystem::directory_iterator()), 1)
        << refusal.what;
  }
}

TEST(GenerateRefusals, MissingPayloadListsTheSearchedLocations) {
  TempDir dir;
  RunResult r = run_program({"generate", "-p", "nowhere.json", "-o", "out"}, {.cwd = dir.path()});
  EXPECT_EQ(r.exit_code, 1);
  EXPECT_EQ(r.out, "");
  EXPECT_TRUE(r.err.starts_with("ERROR: Payload file is not found: nowhere.json\nSearched locations:\n  - ")) << r.err;
  EXPECT_NE(r.err.find("payload/nowhere.json\n  - "), std::string::npos) << r.err;
  EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 4) << r.err;
}

TEST(GenerateRefusals, ExistingOutputFolderNeedsOverwriteInAppScope) {
  TempDir dir;
  dir.write("app.json", VALID_PAYLOAD);
  dir.write("out/keep.txt", "mine");
  RunResult r = run_program({"generate", "-p", "app.json", "-o", "out"}, {.cwd = dir.path()});
  EXPECT_EQ(r.exit_code, 1);
  EXPECT_EQ(r.err, "Output directory already exists: out\nUse --overwrite to replace existing files.\n");
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(read_file(dir.path() / "out/keep.txt"), "mine");

  RunResult again = run_program({"generate", "-p", "app.json", "-o", "out", "--overwrite"}, {.cwd = dir.path()});
  EXPECT_EQ(again.err.find("Output directory already exists"), std::string::npos) << again.err;
}

TEST(GenerateRefusals, ProjectNameIsTrimmedAndPlacedUnderTheFrontendPath) {
  TempDir dir;
  dir.write("app.json", VALID_PAYLOAD);
  dir.write("web/shop/keep.txt", "mine");
  RunResult r = run_program({"generate", "-p", "app.json", "--project", "  shop ", "--frontend-path", "web"},
                            {.cwd = dir.path()});
  EXPECT_EQ(r.exit_code, 1);
  EXPECT_EQ(r.err, "Output directory already exists: web/shop\nUse --overwrite to replace existing files.\n");
}

TEST(GenerateRefusals, InvalidPayloadIsShownInTheFailureSummary) {
  TempDir dir;
  dir.write("app.json", R"({"pages":[]})");
  RunResult r = run_program({"generate", "-p", "app.json", "-o", "out"}, {.cwd = dir.path()});
  EXPECT_EQ(r.exit_code, 1);
  EXPECT_EQ(r.out,
            "╭── Mivora Dedadiza Generate ──╮\n"
            "│ Generate failed              │\n"
            "╰──────────────────────────────╯\n"
            "  ERROR: appConfig is not defined in the payload\n"
            "  ERROR: pages is not defined or the array is empty\n");
  EXPECT_EQ(r.err, "");
  EXPECT_FALSE(std::filesystem::exists(dir.path() / "out"));
}

TEST(GenerateRefusals, UnloadablePayloadIsOneErrorLine) {
  TempDir dir;
  dir.write("app.json", "{ not json");
  RunResult r = run_program({"generate", "-p", "app.json", "-o", "out"}, {.cwd = dir.path()});
  EXPECT_EQ(r.exit_code, 1);
  EXPECT_EQ(r.out, "");
  EXPECT_TRUE(r.err.starts_with("ERROR: Failed to load payload: ")) << r.err;
  EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
}

// The plugin is found by its id: a number there is refused with the payload's other checks,
// before a plugin is looked for or anything is written.
TEST(GenerateRefusals, NonTextPluginIdIsRefusedByValidation) {
  TempDir dir;
  std::string payload = VALID_PAYLOAD;
  payload.replace(payload.find(R"("plugin":"vanilla-js-basic")"), 27, R"("plugin":7)");
  dir.write("app.json", payload);
  RunResult r = run_program({"generate", "-p", "app.json", "-o", "out"}, {.cwd = dir.path()});
  EXPECT_EQ(r.exit_code, 1);
  EXPECT_EQ(r.out,
            "╭── Mivora Dedadiza Generate ──╮\n"
            "│ Generate failed              │\n"
            "╰──────────────────────────────╯\n"
            "  ERROR: appConfig.plugin must be a string, got int\n");
  EXPECT_EQ(r.err, "");
  EXPECT_FALSE(std::filesystem::exists(dir.path() / "out"));
}

TEST(GenerateRefusals, UnknownPlugin) {
  TempDir dir;
  dir.write("app.json", VALID_PAYLOAD);
  RunResult r =
      run_program({"generate", "-p", "app.json", "-o", "out", "--plugin", "no-such-plugin"}, {.cwd = dir.path()});
  EXPECT_EQ(r.exit_code, 1);
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(r.err, "ERROR: Plugin 'no-such-plugin' is not found in the registry\n");
  EXPECT_FALSE(std::filesystem::exists(dir.path() / "out"));
}

}  // namespace
}  // namespace mivora::test_support
