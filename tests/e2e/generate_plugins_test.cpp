// `generate` against real plugins end to end: an external plugin scaffolded by the program
// itself, and a project manifest that pins another plugin.

#include <gtest/gtest.h>

#include "../support/run_program.h"
#include "../support/text.h"

namespace mivora::test_support {
namespace {

// PAYLOAD names "demo-plugin", the id the scaffold runs below give their external plugin, so the
// payload alone selects that plugin once --plugins-dir points at the scaffolded folder.
const std::string PAYLOAD =
    R"({"appConfig":{"appName":"Shop","appCode":"shop","plugin":"demo-plugin","apiBaseUrl":"http://x/api"},)"
    R"("pages":[{"pageId":"orders","pageTitle":"Orders","apiPath":"orders","primaryKey":"id","displayField":"code",)"
    R"("fields":[{"name":"code","type":"text","label":"Code"}]}]})";

// Two pages for the basic plugin; the first one draws a validator warning.
const std::string BASIC_PAYLOAD =
    R"({"appConfig":{"appName":"Shop","appCode":"shop","plugin":"vanilla-js-basic","apiBaseUrl":"http://x/api"},)"
    R"("pages":[{"pageId":"orders","pageTitle":"Orders","apiPath":"orders","primaryKey":"id","displayField":"code",)"
    R"("fields":[{"name":"code","type":"text","label":"Code","inTable":true}]},)"
    R"({"pageId":"items","pageTitle":"Items","apiPath":"items","primaryKey":"id","displayField":"name",)"
    R"("fields":[{"name":"name","type":"text","label":"Name"}]}]})";
// The validator's exact text for BASIC_PAYLOAD's orders page, whose 'code' field sets inTable:true
// without a tableOrder; the whole-application summary must end with it under "Warnings:".
const std::string BASIC_WARNING = "[orders] Field 'code' has inTable:true but no tableOrder is defined";

// Removes the summary's Duration line, through its line break, because its value changes from run
// to run; output without that line comes back unchanged, so the rest can be compared byte for
// byte.
std::string without_duration(std::string out) {
  auto at = out.find("│ Duration : ");
  if (at == std::string::npos) return out;
  auto end = out.find('\n', at);
  return out.erase(at, end - at + 1);
}

// The scaffolded plugin passes the registry's checks, but its generate() reports that it is not
// implemented, so the run fails only when generating, after the output folder was made.
TEST(GeneratePlugins, ScaffoldedExternalPluginPassesTheChecksThenFailsToGenerate) {
  TempDir dir;
  dir.write("app.json", PAYLOAD);
  RunResult scaffold =
      run_program({"plugins", "scaffold", "--id", "demo-plugin", "-o", "plugins/demo-plugin"}, {.cwd = dir.path()});
  ASSERT_EQ(scaffold.exit_code, 0) << scaffold.err;

  // --plugins-dir comes before the subcommand, as an option of the whole program, and makes the
  // registry look in the scaffolded "plugins" folder.
  RunResult whole =
      run_program({"--plugins-dir", "plugins", "generate", "-p", "app.json", "-o", "out"}, {.cwd = dir.path()});
  EXPECT_EQ(whole.exit_code, 1);
  EXPECT_EQ(whole.out, "");
  EXPECT_EQ(whole.err, "ERROR: Failed to load plugin 'demo-plugin': TemplatePlugin generate() not yet implemented\n");
  // Created before the plugin ran and left empty: removed again, so a retry is not refused.
  EXPECT_FALSE(std::filesystem::exists(dir.path() / "out"));

  // One page: the plugin's failure wins and no manifest is written.
  RunResult page = run_program({"--plugins-dir", "plugins", "generate", "-p", "app.json", "-o", "page-out", "--scope",
                                "form", "--page", "orders"},
                               {.cwd = dir.path()});
  EXPECT_EQ(page.exit_code, 1);
  // The single-page path calls a different plugin entry point, so the error names
  // generate_scoped() rather than generate().
  EXPECT_EQ(page.err, "ERROR: Failed to load plugin 'demo-plugin': Plugin does not implement generate_scoped()\n");
  EXPECT_FALSE(std::filesystem::exists(dir.path() / "page-out"));
}

// A failed run must remove every folder it created, here two levels deep, or the plain retry
// without --overwrite would be refused with "Output directory already exists".
TEST(GeneratePlugins, AFailedRunLeavesNoFolderSoItsRetryGoesAhead) {
  TempDir dir;
  dir.write("app.json", BASIC_PAYLOAD);
  // A scaffolded plugin passes the checks and then fails to generate.
  ASSERT_EQ(
      run_program({"plugins", "scaffold", "--id", "demo-plugin", "-o", "plugins/demo-plugin"}, {.cwd = dir.path()})
          .exit_code,
      0);
  // --plugin overrides the payload's vanilla-js-basic with the failing demo-plugin; the check two
  // lines down is on "web", the outer folder, not only on "web/out".
  RunResult wrong = run_program(
      {"--plugins-dir", "plugins", "generate", "-p", "app.json", "-o", "web/out", "--plugin", "demo-plugin"},
      {.cwd = dir.path()});
  EXPECT_EQ(wrong.exit_code, 1);
  EXPECT_TRUE(wrong.err.starts_with("ERROR: Failed to load plugin 'demo-plugin': ")) << wrong.err;
  EXPECT_FALSE(std::filesystem::exists(dir.path() / "web"));

  // Without --plugins-dir or --plugin the retry uses the payload's own vanilla-js-basic, and it
  // succeeds only because the failed run left no "web/out" behind.
  RunResult retry = run_program({"generate", "-p", "app.json", "-o", "web/out"}, {.cwd = dir.path()});
  EXPECT_EQ(retry.exit_code, 0) << retry.err;
  EXPECT_TRUE(std::filesystem::is_regular_file(dir.path() / "web/out/orders.html"));

  // A folder that was there before the run stays, empty or not.
  std::filesystem::create_directories(dir.path() / "empty");
  // --overwrite lets the run past the existing-folder check and into the failing plugin; the
  // folder existed before the run, so the cleanup must keep it even though it is still empty.
  RunResult into_existing = run_program({"--plugins-dir", "plugins", "generate", "-p", "app.json", "-o", "empty",
                                         "--overwrite", "--plugin", "demo-plugin"},
                                        {.cwd = dir.path()});
  EXPECT_EQ(into_existing.exit_code, 1);
  EXPECT_TRUE(std::filesystem::is_directory(dir.path() / "empty"));
}

TEST(GeneratePlugins, ManifestOfAnotherPluginIsLeftByteForByte) {
  TempDir dir;
  dir.write("app.json", PAYLOAD);
  // A manifest pinning vanilla-js-auth; the run below asks for vanilla-js-basic and must be
  // refused on that mismatch.
  const std::string manifest =
      "{\n  \"version\": \"1.0.0\",\n  \"pluginId\": \"vanilla-js-auth\",\n  \"appConfig\": {},\n"
      "  \"generatedPages\": [],\n  \"sharedFilesGeneratedAt\": null,\n"
      "  \"createdAt\": \"2024-01-01T00:00:00Z\",\n  \"updatedAt\": \"2024-01-01T00:00:00Z\"\n}";
  std::filesystem::path file = dir.write("out/.mivora-dedadiza-manifest.json", manifest);
  // Kept to prove the refused run did not rewrite the manifest, which a byte comparison alone
  // would miss if it wrote the same text back.
  auto before_time = std::filesystem::last_write_time(file);

  RunResult r = run_program({"generate", "-p", "app.json", "-o", "out", "--scope", "form", "--page", "orders",
                             "--plugin", "vanilla-js-basic"},
                            {.cwd = dir.path()});
  EXPECT_EQ(r.exit_code, 1);
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(r.err,
            "ERROR: Plugin 'vanilla-js-basic' does not match the project manifest which is using plugin "
            "'vanilla-js-auth'. All generate operations within a single project must use the same plugin.\n");
  EXPECT_EQ(read_file(file), manifest);
  EXPECT_EQ(std::filesystem::last_write_time(file), before_time);
  // Counts what lies in "out" after the refusal: the manifest is its only entry, so anything
  // written beside it raises the count above 1.
  std::size_t entries = 0;
  for (auto it = std::filesystem::directory_iterator(dir.path() / "out"); it != std::filesystem::directory_iterator();
       ++it) {
    ++entries;
  }
  EXPECT_EQ(entries, 1u);  // nothing generated beside it
}

// Unlike the app-scope case in the refusal tests, a form-scope run into a folder that already
// holds a user's file is not refused for that folder.
TEST(GeneratePlugins, SinglePageRunGoesIntoAnExistingFolderWithoutOverwrite) {
  TempDir dir;
  dir.write("app.json", PAYLOAD);
  dir.write("out/keep.txt", "mine");
  RunResult r = run_program({"generate", "-p", "app.json", "-o", "out", "--scope", "form", "--page", "orders",
                             "--plugin", "vanilla-js-basic"},
                            {.cwd = dir.path()});
  // Past the existing-folder check: it ends at the plugin, not at the refusal.
  EXPECT_EQ(r.err.find("Output directory already exists"), std::string::npos) << r.err;
  // The user's file in the folder must keep its text whatever the run does.
  EXPECT_EQ(read_file(dir.path() / "out/keep.txt"), "mine");
}

// An unknown page id is caught by payload validation, so the error appears in the failure box on
// standard output, not on standard error, and no output folder is made.
TEST(GeneratePlugins, FormScopeValidatesThePage) {
  TempDir dir;
  dir.write("app.json", PAYLOAD);
  RunResult r = run_program({"generate", "-p", "app.json", "-o", "out", "--scope", "form", "--page", "nope"},
                            {.cwd = dir.path()});
  EXPECT_EQ(r.exit_code, 1);
  EXPECT_TRUE(r.out.starts_with("╭── Mivora Dedadiza Generate ──╮\n│ Generate failed ")) << r.out;
  EXPECT_NE(r.out.find("  ERROR: "), std::string::npos);
  EXPECT_FALSE(std::filesystem::exists(dir.path() / "out"));
}

// With two pages the basic plugin writes 8 files: the four listed first in the table, then an html
// and a js file for each page in payload order.
TEST(GenerateBasic, WholeApplicationSummaryThenArchivesOnOverwrite) {
  TempDir dir;
  dir.write("app.json", BASIC_PAYLOAD);
  RunResult first = run_program({"generate", "-p", "app.json", "-o", "out"}, {.cwd = dir.path()});
  ASSERT_EQ(first.exit_code, 0) << first.err;
  EXPECT_EQ(first.err, "");
  const std::string files_table =
      "┌───┬─────────────────────┐\n"
      "│ # ┆ File                │\n"
      "╞═══╪═════════════════════╡\n"
      "│ 1 ┆ js/common.js        │\n"
      "├╌╌╌┼╌╌╌╌╌╌╌╌╌╌╌╌╌╌╌╌╌╌╌╌╌┤\n"
      "│ 2 ┆ css/global-list.css │\n"
      "├╌╌╌┼╌╌╌╌╌╌╌╌╌╌╌╌╌╌╌╌╌╌╌╌╌┤\n"
      "│ 3 ┆ index.html          │\n"
      "├╌╌╌┼╌╌╌╌╌╌╌╌╌╌╌╌╌╌╌╌╌╌╌╌╌┤\n"
      "│ 4 ┆ app-start.bat       │\n"
      "├╌╌╌┼╌╌╌╌╌╌╌╌╌╌╌╌╌╌╌╌╌╌╌╌╌┤\n"
      "│ 5 ┆ orders.html         │\n"
      "├╌╌╌┼╌╌╌╌╌╌╌╌╌╌╌╌╌╌╌╌╌╌╌╌╌┤\n"
      "│ 6 ┆ js/orders.js        │\n"
      "├╌╌╌┼╌╌╌╌╌╌╌╌╌╌╌╌╌╌╌╌╌╌╌╌╌┤\n"
      "│ 7 ┆ items.html          │\n"
      "├╌╌╌┼╌╌╌╌╌╌╌╌╌╌╌╌╌╌╌╌╌╌╌╌╌┤\n"
      "│ 8 ┆ js/items.js         │\n"
      "└───┴─────────────────────┘\n";
  EXPECT_EQ(without_duration(first.out),
            "╭── Mivora Dedadiza Generate ──╮\n"
            "│ Generate successful          │\n"
            "│ Plugin   : vanilla-js-basic  │\n"
            "│ Output   : out               │\n"
            "│ Files    : 8 file(s)         │\n"
            "╰──────────────────────────────╯\n" +
                files_table + "\nWarnings:\n  WARN: " + BASIC_WARNING + "\n");
  // A whole-application run of the basic plugin leaves no manifest; the next test shows that
  // form-scope runs do write one.
  EXPECT_FALSE(std::filesystem::exists(dir.path() / "out/.mivora-dedadiza-manifest.json"));

  // The second run over the same folder moves existing files aside before writing; the summary's
  // archive table lists 4 of them.
  RunResult again = run_program({"generate", "-p", "app.json", "-o", "out", "--overwrite"}, {.cwd = dir.path()});
  ASSERT_EQ(again.exit_code, 0) << again.err;
  // The archive table follows the files table's closing corner after one blank line.
  EXPECT_NE(again.out.find("┘\n"
                           "\nArchived 4 file(s):\n"
                           "┌───┬──────────────────────────┐\n"
                           "│ # ┆ Archived File            │\n"),
            std::string::npos)
      << again.out;
  // An archived file keeps its path and gets the suffix ".archive.000"; js/items.js is the table's
  // fourth row.
  EXPECT_NE(again.out.find("│ 4 ┆ js/items.js.archive.000  │\n"), std::string::npos) << again.out;
  EXPECT_TRUE(std::filesystem::exists(dir.path() / "out/orders.html.archive.000"));
}

TEST(GenerateBasic, SinglePagesAreRecordedInTheManifest) {
  TempDir dir;
  dir.write("app.json", BASIC_PAYLOAD);
  // The first single-page run reports 4 files; the second, with --skip-shared, reports 2, which
  // the manifest records as orders.html and js/orders.js.
  RunResult items = run_program({"generate", "-p", "app.json", "-o", "out", "--scope", "form", "--page", "items"},
                                {.cwd = dir.path()});
  ASSERT_EQ(items.exit_code, 0) << items.err;
  EXPECT_NE(items.out.find("│ Files    : 4 file(s) "), std::string::npos) << items.out;
  RunResult orders =
      run_program({"generate", "-p", "app.json", "-o", "out", "--scope", "form", "--page", "orders", "--skip-shared"},
                  {.cwd = dir.path()});
  ASSERT_EQ(orders.exit_code, 0) << orders.err;
  EXPECT_NE(orders.out.find("│ Files    : 2 file(s) "), std::string::npos) << orders.out;

  std::string manifest = read_file(dir.path() / "out/.mivora-dedadiza-manifest.json");
  EXPECT_TRUE(manifest.starts_with("{\n  \"version\": \"1.0.0\",\n  \"pluginId\": \"vanilla-js-basic\",\n"))
      << manifest;
  // Records follow the order in which pages were generated, not the payload's order: items comes
  // first here although the payload lists orders first.
  const auto items_at = manifest.find("\"pageId\": \"items\",\n      \"pageTitle\": \"Items\"");
  const auto orders_at = manifest.find("\"pageId\": \"orders\",\n      \"pageTitle\": \"Orders\"");
  ASSERT_NE(items_at, std::string::npos) << manifest;
  ASSERT_NE(orders_at, std::string::npos) << manifest;
  EXPECT_LT(items_at, orders_at);
  EXPECT_NE(manifest.find("\"files\": [\n        \"orders.html\",\n        \"js/orders.js\"\n      ]"),
            std::string::npos)
      << manifest;
  // The manifest is written without a final line break.
  EXPECT_FALSE(manifest.ends_with("\n"));

  // The same page again keeps its place in the list.
  RunResult items_again = run_program({"generate", "-p", "app.json", "-o", "out", "--scope", "form", "--page", "items"},
                                      {.cwd = dir.path()});
  ASSERT_EQ(items_again.exit_code, 0) << items_again.err;
  std::string after = read_file(dir.path() / "out/.mivora-dedadiza-manifest.json");
  // Generating items again updates its record where it stands instead of moving it after orders.
  EXPECT_TRUE(in_order(after, {"\"pageId\": \"items\"", "\"pageId\": \"orders\""}));
  // The first and last matches coincide, so the regenerated page has exactly one record and no
  // duplicate was appended.
  EXPECT_EQ(after.find("\"pageId\": \"items\""), after.rfind("\"pageId\": \"items\""));
}

}  // namespace
}  // namespace mivora::test_support
