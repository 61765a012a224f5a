// `init --plugin vanilla-js-auth` end to end: the files of a new project in their order, with
// and without sign-in, and a second init over a project that is already there.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "auth_project.h"

namespace mivora::auth_e2e {
namespace {

using Texts = std::vector<std::string>;

// Runs the real program's init with the vanilla-js-auth plugin into "proj". The working directory
// is the scratch folder, so the relative "-o proj" lands inside it. Any `extra` options are
// appended after the fixed ones.
RunResult init(const TempDir& dir, std::vector<std::string> extra = {}) {
  std::vector<std::string> args = {"init", "--plugin", "vanilla-js-auth", "-o", "proj"};
  args.insert(args.end(), extra.begin(), extra.end());
  return test_support::run_program(args, {.cwd = dir.path()});
}

TEST(AuthInitE2E, WritesTheShellOfANewProject) {
  struct Case {
    std::vector<std::string> options;
    Texts written;
  };
  // Each case pairs its options with the exact paths the printed table must list, in order. The
  // sign-in files js/auth.js, login.html and js/login.js appear only when --no-auth is absent.
  const Case cases[] = {
      {{},
       concat({{"js/config.js", "js/auth.js", "js/common.js", "sidebar.html", "index.html"},
               kTheme,
               {"login.html", "js/login.js", "app-start.bat"}})},
      {{"--no-auth"},
       concat({{"js/config.js", "js/common.js", "sidebar.html", "index.html"}, kTheme, {"app-start.bat"}})},
  };
  for (const Case& c : cases) {
    TempDir dir;
    const RunResult r = init(dir, c.options);
    ASSERT_EQ(r.exit_code, 0) << r.out << r.err;
    EXPECT_EQ(table_cells(r.out), c.written);
    // The summary count must equal the table length: 16 for the sign-in case (5 + 8 theme + 3) and
    // 13 for --no-auth (4 + 8 + 1).
    EXPECT_NE(r.out.find("Files    : " + std::to_string(c.written.size()) + " file(s)"), std::string::npos) << r.out;
    const fs::path proj = dir.path() / "proj";
    for (const std::string& path : c.written) EXPECT_TRUE(fs::is_regular_file(proj / path)) << path;
    EXPECT_NE(test_support::read_file(proj / "index.html").find("Selamat Datang di My Application"), std::string::npos);
    // The manifest is written to disk even though it is not one of the table's rows.
    EXPECT_TRUE(fs::is_regular_file(proj / ".mivora-dedadiza-manifest.json"));
    // js/auth.js exists exactly when the case has no options, which is the sign-in case.
    EXPECT_EQ(fs::exists(proj / "js/auth.js"), c.options.empty());
  }
}

TEST(AuthInitE2E, ASecondInitReplacesTheShellWithoutArchives) {
  TempDir dir;
  ASSERT_EQ(init(dir).exit_code, 0);
  // Edits the generated landing page and adds a page the scaffold never made, so the second init
  // shows what it replaces and what it leaves alone.
  dir.write("proj/index.html", "<html>changed</html>");
  dir.write("proj/orders.html", "<html>a page</html>");
  // --app-name changes the greeting, so finding "Shop" in index.html proves the edited page was
  // rewritten rather than kept.
  const RunResult r = init(dir, {"--overwrite", "--app-name", "Shop"});
  ASSERT_EQ(r.exit_code, 0) << r.out << r.err;
  const fs::path proj = dir.path() / "proj";
  EXPECT_NE(test_support::read_file(proj / "index.html").find("Selamat Datang di Shop"), std::string::npos);
  EXPECT_EQ(test_support::read_file(proj / "orders.html"), "<html>a page</html>");
  // The edited index.html is replaced with no .archive.000 copy, and no "Archived" section is
  // printed.
  EXPECT_FALSE(fs::exists(proj / "index.html.archive.000"));
  EXPECT_EQ(r.out.find("Archived"), std::string::npos) << r.out;
}

}  // namespace
}  // namespace mivora::auth_e2e
