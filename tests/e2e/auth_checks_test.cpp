// The option checks of `auth` that run before the overlay is touched.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../support/run_program.h"

namespace mivora::test_support {
namespace {

const std::string BOTH_FLAGS = "ERROR: --create and --remove are mutually exclusive; provide exactly one.\n";
const std::string NO_FLAG =
    "ERROR: exactly one of --create or --remove is required.\n"
    "Hint: mivora-dedadiza auth --create --project=<name> (or --remove --project=<name>)\n";

TEST(AuthChecks, RefusedCombinationsAndNames) {
  struct Case {
    std::vector<std::string> args;
    std::string err;
  };
  const Case cases[] = {
      // The flags are checked before the name.
      {{"auth", "--create", "--remove", "--project", "  "}, BOTH_FLAGS},
      {{"auth", "--project", "shop"}, NO_FLAG},
      {{"auth", "--create", "--project", " \t "}, "ERROR: --project is required and must not be empty.\n"},
      {{"auth", "--create", "--project", ""}, "ERROR: --project is required and must not be empty.\n"},
      // U+3000 IDEOGRAPHIC SPACE is white space too.
      {{"auth", "--create", "--project", "\u3000"}, "ERROR: --project is required and must not be empty.\n"},
      {{"auth", "--remove", "--project", "a/b"},
       "ERROR: --project 'a/b' must not contain a path separator ('/' or '\\').\n"},
      {{"auth", "--remove", "--project", "a\\b"},
       "ERROR: --project 'a\\b' must not contain a path separator ('/' or '\\').\n"},
      {{"auth", "--create", "--project", "../x"}, "ERROR: --project '../x' must not contain '..' (path traversal).\n"},
      // The message shows the trimmed name.
      {{"auth", "--create", "--project", "  a..b  "},
       "ERROR: --project 'a..b' must not contain '..' (path traversal).\n"},
      // --plugins-dir is accepted on either side of the subcommand and changes nothing.
      {{"--plugins-dir", "p", "auth", "--project", "shop"}, NO_FLAG},
      {{"auth", "--project", "shop", "--plugins-dir", "p"}, NO_FLAG},
  };
  for (const auto& c : cases) {
    RunResult r = run_program(c.args);
    std::string shown;
    for (const auto& a : c.args) shown.append(a).append(" ");
    EXPECT_EQ(r.exit_code, 1) << shown;
    EXPECT_EQ(r.out, "") << shown;
    EXPECT_EQ(r.err, c.err) << shown;
  }
}

TEST(AuthChecks, LinesAreStyledWholeWhenColoursAreForced) {
  RunResult forced = run_program({"auth", "--project", "shop"}, {.env = {{"CLICOLOR_FORCE", "1"}}});
  EXPECT_EQ(forced.exit_code, 1);
  EXPECT_EQ(forced.err,
            "\x1b[38;5;9mERROR: exactly one of --create or --remove is required.\x1b[0m\n"
            "\x1b[38;5;11mHint: mivora-dedadiza auth --create --project=<name> (or --remove "
            "--project=<name>)\x1b[0m\n");

  // Standard output is not a terminal here: without CLICOLOR_FORCE (or with "0") the lines
  // on standard error stay plain too, whatever standard error is.
  for (const char* value : {"0"}) {
    RunResult plain = run_program({"auth", "--project", "shop"}, {.env = {{"CLICOLOR_FORCE", value}}});
    EXPECT_EQ(plain.err, NO_FLAG);
  }
  RunResult no_color =
      run_program({"auth", "--project", "shop"}, {.env = {{"NO_COLOR", "1"}, {"CLICOLOR_FORCE", "1"}}});
  EXPECT_NE(no_color.err.find("\x1b[38;5;9m"), std::string::npos)
      << "NO_COLOR is not consulted by the program's own styles";
}

}  // namespace
}  // namespace mivora::test_support
