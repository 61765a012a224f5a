// `preview` up to the point where the payload's plugin is asked for its file list.

#include <gtest/gtest.h>

#include <string>

#include "../support/run_program.h"

namespace mivora::test_support {
namespace {

// Builds a payload with app name, code, API URL and one CRUD page, so that the plugin id is the
// only thing that changes between tests and the run gets past the payload checks to the plugin
// lookup.
std::string payload_for(const std::string& plugin) {
  return R"({"appConfig": {"appName": "Demo", "appCode": "DEMO", "plugin": ")" + plugin +
         R"(", "apiBaseUrl": "http://localhost:3032/api"},
  "pages": [{"pageId": "orders", "pageTitle": "Orders", "pageType": "crud",
             "fields": [{"name": "code", "label": "Code", "type": "text"}]}]})";
}

TEST(Preview, MissingPayloadListsTheSearchedPlaces) {
  TempDir dir;
  dir.write("plugins/broken/.keep", "");
  // The payload is looked for first under payload/ and then in the working folder, and the error
  // lists both places in that order.
  RunResult r = run_program({"preview", "-p", "nope.json"}, {.cwd = dir.path()});
  EXPECT_EQ(r.exit_code, 1);
  EXPECT_EQ(r.out, "");
  // No registry is built, so the broken plugin folder is not reported.
  EXPECT_EQ(r.err, "ERROR: Payload file is not found: nope.json\nSearched locations:\n  - " +
                       (dir.path() / "payload" / "nope.json").string() + "\n  - " +
                       (dir.path() / "nope.json").string() + "\n");
}

TEST(Preview, RawPluginIdProblemsAreRefused) {
  struct Case {
    const char* what;
    std::string payload;
    std::string error;
  };
  // An array at the top level and a non-string plugin get the same "not found" message, so the
  // plugin id is read before any full validation.
  const Case cases[] = {
      {"top level is an array", "[1]", "ERROR: appConfig.plugin not found in payload\n"},
      {"plugin is a number", R"({"appConfig": {"plugin": 5}})", "ERROR: appConfig.plugin not found in payload\n"},
      {"syntax error", "{\"a\": }", "ERROR: Invalid JSON: expected value at line 1 column 7\n"},
      {"not UTF-8", "{\"a\": \"\xff\"}",
       "ERROR: Failed to read payload '{dir}/app.json': stream did not contain valid UTF-8\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case gets a fresh folder, so one case's app.json never leaks into the next.
    TempDir dir;
    dir.write("app.json", c.payload);
    RunResult r = run_program({"preview", "-p", "app.json"}, {.cwd = dir.path()});
    EXPECT_EQ(r.exit_code, 1);
    EXPECT_EQ(r.out, "");
    std::string error = c.error;
    // The UTF-8 message holds the absolute path, so "{dir}" (5 characters) is swapped for this
    // case's temporary folder.
    if (auto at = error.find("{dir}"); at != std::string::npos) error.replace(at, 5, dir.path().string());
    EXPECT_EQ(r.err, error);
  }
}

TEST(Preview, InvalidPayloadIsReportedOnStandardOutput) {
  TempDir dir;
  // Placed under payload/ so it is found in the first searched place; it lacks appName, so
  // validation fails.
  dir.write("payload/app.json", R"({"appConfig": {"plugin": "vanilla-js-basic"}})");
  RunResult r = run_program({"preview", "-p", "app.json"}, {.cwd = dir.path()});
  EXPECT_EQ(r.exit_code, 1);
  EXPECT_EQ(r.err, "");
  // rfind at position 0 is a prefix check: the validation report goes to standard output, not
  // standard error.
  EXPECT_EQ(r.out.rfind("Payload is invalid:\n  ERROR: appConfig.appName must be provided\n", 0), 0u) << r.out;
  EXPECT_EQ(r.out.find("Warnings"), std::string::npos);
}

TEST(Preview, ExternalPluginCannotPreview) {
  TempDir dir;
  // A scaffolded plugin is external and has no preview_files(), which gives the refusal below.
  ASSERT_EQ(
      run_program({"plugins", "scaffold", "--id", "demo-plugin", "-o", "plugins/demo-plugin"}, {.cwd = dir.path()})
          .exit_code,
      0);
  // A folder with neither plugin.json nor templates/ makes registry discovery print a warning.
  dir.write("plugins/broken/.keep", "");
  dir.write("app.json", payload_for("demo-plugin"));
  RunResult r = run_program({"preview", "-p", "app.json"}, {.cwd = dir.path()});
  EXPECT_EQ(r.exit_code, 1);
  EXPECT_EQ(r.out, "");
  // Discovery warnings come first, then the plugin's refusal.
  EXPECT_EQ(r.err,
            "[WARN] Plugin 'broken' was skipped — validation failed: Required file is not found: plugin.json; "
            "Required directory is not found: templates/\n"
            "ERROR: Failed to load plugin 'demo-plugin': Plugin does not implement preview_files()\n");
}

TEST(Preview, UnknownPluginIsAnError) {
  TempDir dir;
  // No built-in or discovered plugin has this id.
  dir.write("app.json", payload_for("nope"));
  RunResult r = run_program({"preview", "-p", "app.json"}, {.cwd = dir.path()});
  EXPECT_EQ(r.exit_code, 1);
  EXPECT_EQ(r.err, "ERROR: Plugin 'nope' is not found in the registry\n");
}

}  // namespace
}  // namespace mivora::test_support
