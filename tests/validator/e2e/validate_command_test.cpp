// The `validate` command end to end: the verdict box, errors, warnings, exit codes.

#include <gtest/gtest.h>

#include "../../support/run_program.h"

namespace mivora::test_support {
namespace {

// Both boxes have the same width; the status line is padded with spaces to the border.
const std::string VALID_BOX =
    "╭── Mivora Dedadiza Validate ──╮\n"
    "│ Payload is valid             │\n"
    "╰──────────────────────────────╯\n";
const std::string INVALID_BOX =
    "╭── Mivora Dedadiza Validate ──╮\n"
    "│ Payload is invalid           │\n"
    "╰──────────────────────────────╯\n";

// The report of a valid payload with the given warnings.
std::string valid_with_warnings(std::initializer_list<std::string> warnings) {
  // Layout of a report with warnings: box, blank line, "Warnings:" heading, then each warning on
  // its own line indented with "  WARN: ".
  std::string out = VALID_BOX + "\n" + "Warnings:\n";
  for (const std::string& w : warnings) out += "  WARN: " + w + "\n";
  return out;
}

// Holds the four members that the catalog lists as requiredFields for appConfig.
const std::string APP_CONFIG =
    R"("appConfig":{"appName":"Shop","appCode":"shop","plugin":"vanilla-js-basic","apiBaseUrl":"http://x/api"})";

// A list page the plugin can generate, with `members` (each followed by a comma) in front.
std::string page(const std::string& members) {
  // `members` is placed directly before "pageTitle", so it must end with a comma, as the existing
  // comment states.
  return "{" + members +
         R"("pageTitle":"T","apiPath":"x","primaryKey":"id","fields":[{"name":"id","type":"text","label":"Id"}]})";
}

// Users copy the examples: a slip in one (a text case the pages ignore) would be copied too.
TEST(ValidateCommand, BundledExamplesAreValidWithoutWarnings) {
  // Examples are read from the source tree, and an example that gave even one warning would fail
  // this check.
  for (const char* example : {"app.json", "custom-app.json", "auth-crud.json", "basic/app.json"}) {
    SCOPED_TRACE(example);
    RunResult r = run_program({"validate", "-p", std::string(MD_SOURCE_DIR) + "/examples/" + example});
    EXPECT_EQ(r.exit_code, 0) << r.err;
    EXPECT_EQ(r.out, VALID_BOX);
    EXPECT_EQ(r.err, "");
  }
}

TEST(ValidateCommand, WarningsOnlyIsValid) {
  TempDir dir;
  // Both pages use pageId "a". The first names displayField 'x', which is not among its fields.
  // Each gives a warning, in that order, and neither gives an error, so the exit code is 0.
  dir.write("app.json", "{" + APP_CONFIG + R"(,"pages":[)" + page(R"("pageId":"a","displayField":"x",)") + "," +
                            page(R"("pageId":"a","displayField":"id",)") + "]}");
  RunResult r = run_program({"validate", "-p", "app.json"}, {.cwd = dir.path()});
  EXPECT_EQ(r.exit_code, 0) << r.err;
  EXPECT_EQ(r.out, valid_with_warnings({"[a] displayField 'x' is not found in the 'fields' definition",
                                        "Duplicate pageId 'a': a later page overwrites the files of an earlier one"}));
}

// A detail field written the way page fields are (by `resource`) would send its lookup to
// the bare API base: a warning that names the lookup address, and none for the one with `url`.
TEST(ValidateCommand, DetailLookupWithoutUrlIsAWarning) {
  TempDir dir;
  // product_id has a resource but no url, so it warns and suggests resource + "/lookup",
  // 'products/lookup'; warehouse_id has a url and gives no warning.
  dir.write("app.json", "{" + APP_CONFIG + R"(,"pages":[{"pageId":"orders","pageTitle":"Orders","apiPath":"orders",
      "primaryKey":"id","displayField":"id","fields":[{"name":"id","type":"text","label":"Id"}],"details":[{
      "detailId":"order_items","primaryKey":"item_id","fields":[
        {"name":"product_id","label":"Product","type":"select",
         "dataSource":{"type":"api","resource":"products","select":["product_id","product_name"]}},
        {"name":"warehouse_id","label":"Warehouse","type":"select",
         "dataSource":{"type":"api","url":"warehouses/lookup","resource":"warehouses"}}]}]}]})");
  RunResult r = run_program({"validate", "-p", "app.json"}, {.cwd = dir.path()});
  EXPECT_EQ(r.exit_code, 0) << r.err;
  EXPECT_EQ(r.out, valid_with_warnings({"[orders].details[order_items] field 'product_id' has a dataSource of type "
                                        "'api' without a 'url': a detail lookup takes its address only from "
                                        "dataSource.url, so this one would be sent to the bare API base "
                                        "(API_BASE_URL + '/'). Set url to 'products/lookup'"}));
  EXPECT_EQ(r.err, "");
}

TEST(ValidateCommand, InvalidPayloadListsErrorsThenWarnings) {
  TempDir dir;
  // The file sits under payload/ but is named as bare "bad.json"; the search finds it there, as
  // the missing-file test's list of locations shows.
  dir.write("payload/bad.json", R"({"pages":[{"pageId":"a b"}],"liveSync":{"url":"wss://x","apiKey":"k"}})");
  RunResult r = run_program({"validate", "-p", "bad.json"}, {.cwd = dir.path()});
  EXPECT_EQ(r.exit_code, 1);
  // The errors follow the box directly, with no heading; a blank line and the "Warnings:" heading
  // come only before the warnings.
  EXPECT_EQ(r.out, INVALID_BOX +
                       "  ERROR: appConfig is not defined in the payload\n"
                       "  ERROR: [a b] pageId 'a b' is invalid. Must match pattern ^[a-zA-Z0-9_-]+$ (letters, digits, "
                       "hyphen, underscore only; no path separators)\n"
                       "\n"
                       "Warnings:\n"
                       "  WARN: liveSync block is defined but no page has features.enableLiveSync enabled\n");
  EXPECT_EQ(r.err, "");
}

TEST(ValidateCommand, InvalidWithoutWarningsPrintsNoWarningsHeading) {
  TempDir dir;
  // An empty pages array fails like a missing one, and with no warnings the report ends after the
  // errors.
  dir.write("app.json", R"({"pages":[]})");
  RunResult r = run_program({"validate", "-p", "app.json"}, {.cwd = dir.path()});
  EXPECT_EQ(r.exit_code, 1);
  EXPECT_EQ(r.out, INVALID_BOX +
                       "  ERROR: appConfig is not defined in the payload\n"
                       "  ERROR: pages is not defined or the array is empty\n");
}

TEST(ValidateCommand, MissingFileListsTheSearchedLocations) {
  TempDir dir;
  RunResult r = run_program({"validate", "-p", "nowhere.json"}, {.cwd = dir.path()});
  EXPECT_EQ(r.exit_code, 1);
  EXPECT_EQ(r.out, "");
  // The expected locations use the canonical form of the temporary directory: payload/ is searched
  // first, then the directory itself.
  const std::string cwd = std::filesystem::canonical(dir.path()).string();
  EXPECT_EQ(r.err,
            "ERROR: Payload file is not found: nowhere.json\n"
            "Searched locations:\n"
            "  - " +
                cwd +
                "/payload/nowhere.json\n"
                "  - " +
                cwd + "/nowhere.json\n");
}

TEST(ValidateCommand, UnreadablePayloadIsAnErrorLine) {
  TempDir dir;
  // Cut-off JSON fails at loading, so the report goes only to standard error and standard output
  // stays empty.
  dir.write("app.json", R"({"appConfig": )");
  RunResult r = run_program({"validate", "-p", "app.json"}, {.cwd = dir.path()});
  EXPECT_EQ(r.exit_code, 1);
  EXPECT_EQ(r.out, "");
  EXPECT_TRUE(r.err.starts_with("ERROR: Failed to load payload: ")) << r.err;
}

TEST(ValidateCommand, ColoursFollowTheForcedDecision) {
  TempDir dir;
  dir.write("app.json", "{" + APP_CONFIG + R"(,"pages":[)" + page(R"("pageId":"a","displayField":"x",)") + "]}");
  // CLICOLOR_FORCE=1 turns colour on even though standard output is a pipe. ESC[38;5;11m is an
  // ANSI 256-colour foreground code and ESC[0m resets it, wrapping both the heading and each WARN
  // line.
  RunResult r = run_program({"validate", "-p", "app.json"}, {.cwd = dir.path(), .env = {{"CLICOLOR_FORCE", "1"}}});
  EXPECT_EQ(r.exit_code, 0);
  EXPECT_NE(r.out.find("\x1b[38;5;11mWarnings:\x1b[0m\n"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("  \x1b[38;5;11mWARN: [a] displayField"), std::string::npos) << r.out;
}

}  // namespace
}  // namespace mivora::test_support
