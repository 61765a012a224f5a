// Commands whose report cannot be written (standard output on a full disk) end with exit
// code 1 and say so on standard error, rather than reporting success with nothing shown.

#include <gtest/gtest.h>

#include <string>

#include "../support/run_program.h"

namespace mivora::test_support {
namespace {

const std::string PAYLOAD =
    R"({"appConfig":{"appName":"Shop","appCode":"shop","plugin":"vanilla-js-basic","apiBaseUrl":"http://x/api"},)"
    R"("pages":[{"pageId":"orders","pageTitle":"Orders","apiPath":"orders","primaryKey":"id","displayField":"code","fields":[{"name":"code","type":"text","label":"Code"}]}]})";

TEST(UnwritableOutput, ReportsThatCannotBeWrittenAreFailures) {
  struct Case {
    std::vector<std::string> args;
    std::string err;  // how the one error line starts
  };
  const Case cases[] = {
      {{"--help"}, "ERROR: Failed to write to standard output: "},
      {{"generate", "--help"}, "ERROR: Failed to write to standard output: "},
      {{"--version"}, "ERROR: Failed to write to standard output: "},
      {{"validate", "-p", "app.json"}, "ERROR: Failed to write the validation report to standard output: "},
      {{"preview", "-p", "app.json"}, "ERROR: Failed to write the preview to standard output: "},
      {{"plugins", "list"}, "ERROR: Failed to write the plugin list to standard output: "},
      {{"plugins", "inspect", "--plugin", "vanilla-js-basic"},
       "ERROR: Failed to write the plugin's metadata to standard output: "},
      {{"catalog"}, "ERROR: Failed to write the catalog to standard output: "},
  };
  TempDir dir;
  dir.write("app.json", PAYLOAD);
  // Standard output on a full disk, and closed altogether.
  for (const char* redirect : {">/dev/full", ">&-"}) {
    for (const auto& c : cases) {
      SCOPED_TRACE(c.args[0] + " " + (c.args.size() > 1 ? c.args[1] : "") + " " + redirect);
      // The shell points standard output elsewhere, then becomes the program.
      std::vector<std::string> args = {"-c", std::string("exec \"$0\" \"$@\" ") + redirect, MD_BINARY};
      args.insert(args.end(), c.args.begin(), c.args.end());
      RunResult r = run_program(args, {.cwd = dir.path(), .binary = "/bin/sh"});
      EXPECT_EQ(r.exit_code, 1);
      EXPECT_TRUE(r.err.starts_with(c.err)) << r.err;
      EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
    }
  }
  // A full disk has its own words where the program can still tell them.
  RunResult full = run_program({"-c", "exec \"$0\" --help >/dev/full", MD_BINARY}, {.binary = "/bin/sh"});
  EXPECT_EQ(full.err, "ERROR: Failed to write to standard output: No space left on device\n");
  // The same commands with somewhere to write succeed.
  for (const auto& c : cases) EXPECT_EQ(run_program(c.args, {.cwd = dir.path()}).exit_code, 0) << c.args[0];
}

}  // namespace
}  // namespace mivora::test_support
