// `generate` refusals end to end: the exact texts, streams and exit codes, and that a refused
// run leaves nothing behind.

#include <gtest/gtest.h>

#include <optional>

#include "../support/run_program.h"

namespace mivora::test_support {
namespace {

const std::string VALID_PAYLOAD =
    R"({"appConfig":{"appName":"Shop","appCode":"shop","plugin":"vanilla-js-basic","apiBaseUrl":"http://x/api"},)"
    R"("pages":[{"pageId":"orders","pageTitle":"Orders","fields":[{"name":"code","type":"text","label":"Code"}]}]})";

// A refused run: exit code 1, exactly `out` and `err` (where "{here}" stands for the folder the
// run starts in), and the folder left exactly as it was, whatever it held before.
struct Refusal {
  const char* what;
  std::vector<std::string> args;
  std::string err;
  std::string out = "";
  // app.json's text; none: no payload file at all.
  std::optional<std::string> payload = VALID_PAYLOAD;
  // A file of the user's in the way of the run (its text is "mine"). With --overwrite added,
  // the same run is no longer refused for that folder.
  const char* existing = nullptr;
};

std::string with_folder(std::string text, const std::string& here) {
  for (std::size_t at = text.find("{here}"); at != std::string::npos; at = text.find("{here}", at + here.size()))
    text.replace(at, 6, here);
  return text;
}

template <std::size_t N>
void expect_refused(const Refusal (&refusals)[N]) {
  for (const auto& refusal : refusals) {
    SCOPED_TRACE(refusal.what);
    TempDir dir;
    if (refusal.payload) dir.write("app.json", *refusal.payload);
    if (refusal.existing) dir.write(refusal.existing, "mine");
    const auto before = entry_tree(dir.path());
    RunResult r = run_program(refusal.args, {.cwd = dir.path()});
    EXPECT_EQ(r.exit_code, 1);
    EXPECT_EQ(r.err, with_folder(refusal.err, dir.path().string()));
    EXPECT_EQ(r.out, refusal.out);
    // No output folder, no frontend folder, nothing else made or changed.
    EXPECT_EQ(entry_tree(dir.path()), before);
    if (refusal.existing) {
      std::vector<std::string> overwrite = refusal.args;
      overwrite.push_back("--overwrite");
      RunResult again = run_program(overwrite, {.cwd = dir.path()});
      EXPECT_EQ(again.err.find("Output directory already exists"), std::string::npos) << again.err;
    }
  }
}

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
  expect_refused(refusals);
}

// The payload, the plugin and the output folder, each refused before anything is written.
TEST(GenerateRefusals, PayloadPluginAndOutputFolder) {
  std::string text_plugin_id = VALID_PAYLOAD;
  text_plugin_id.replace(text_plugin_id.find(R"("plugin":"vanilla-js-basic")"), 27, R"("plugin":7)");
  const std::string failed_box =
      "╭── Mivora Dedadiza Generate ──╮\n"
      "│ Generate failed              │\n"
      "╰──────────────────────────────╯\n";
  const Refusal refusals[] = {
      {.what = "missing payload: the searched locations are listed",
       .args = {"generate", "-p", "nowhere.json", "-o", "out"},
       .err = "ERROR: Payload file is not found: nowhere.json\nSearched locations:\n"
              "  - {here}/payload/nowhere.json\n  - {here}/nowhere.json\n",
       .payload = std::nullopt},
      {.what = "unloadable payload: one error line",
       .args = {"generate", "-p", "app.json", "-o", "out"},
       .err = "ERROR: Failed to load payload: Invalid JSON format in '{here}/app.json': key must be a string at line "
              "1 column 3\n",
       .payload = "{ not json"},
      {.what = "invalid payload: shown in the failure summary",
       .args = {"generate", "-p", "app.json", "-o", "out"},
       .err = "",
       .out = failed_box + "  ERROR: appConfig is not defined in the payload\n"
                           "  ERROR: pages is not defined or the array is empty\n",
       .payload = R"({"pages":[]})"},
      // The plugin is found by its id: a number there is refused with the payload's other
      // checks, before a plugin is looked for.
      {.what = "non-text plugin id: refused by validation",
       .args = {"generate", "-p", "app.json", "-o", "out"},
       .err = "",
       .out = failed_box + "  ERROR: appConfig.plugin must be a string, got int\n",
       .payload = text_plugin_id},
      {.what = "unknown plugin",
       .args = {"generate", "-p", "app.json", "-o", "out", "--plugin", "no-such-plugin"},
       .err = "ERROR: Plugin 'no-such-plugin' is not found in the registry\n"},
      {.what = "existing output folder in app scope needs --overwrite",
       .args = {"generate", "-p", "app.json", "-o", "out"},
       .err = "Output directory already exists: out\nUse --overwrite to replace existing files.\n",
       .existing = "out/keep.txt"},
      {.what = "the project name is trimmed and placed under the frontend path",
       .args = {"generate", "-p", "app.json", "--project", "  shop ", "--frontend-path", "web"},
       .err = "Output directory already exists: web/shop\nUse --overwrite to replace existing files.\n",
       .existing = "web/shop/keep.txt"},
  };
  expect_refused(refusals);
}

}  // namespace
}  // namespace mivora::test_support
