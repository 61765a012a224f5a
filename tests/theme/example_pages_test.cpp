// The bundled examples are what a new user looks at first. Every page they generate, with its
// page script, may use only classes that its own application's stylesheets draw (or known
// script hooks): a class nothing defines is markup that silently loses its look, such as a
// status badge whose colour is a bare name ("secondary") that no stylesheet knows. On the
// admin theme every icon name must moreover draw a glyph of its own, not the neutral
// fallback that an unknown name gets.

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "../support/files.h"
#include "../support/node_check.h"
#include "../support/run_program.h"
#include "theme_paths.h"

namespace mivora {
namespace {

namespace fs = std::filesystem;
using test_support::CommandRun;
using test_support::read_file;
using test_support::run_command;
using test_support::run_program;
using test_support::TempDir;

struct Example {
  const char* payload;
  std::vector<const char*> stylesheets;  // relative to the generated application
  bool theme_icons;                      // pages of the admin theme, whose icons are ki-{name}
};

const std::vector<const char*> kAdminTheme = {"assets/css/style.bundle.css", "assets/plugins/global/plugins.bundle.css",
                                              "assets/plugins/custom/datatables/datatables.bundle.css"};

const Example kExamples[] = {
    {"examples/app.json", kAdminTheme, true},
    {"examples/auth-crud.json", kAdminTheme, true},
    {"examples/custom-app.json", {"assets/css/global-list.css", "assets/bootstrap-icons/bootstrap-icons.min.css"}, false},
    {"examples/basic/app.json", {"css/global-list.css"}, false},
};

// The style blocks of a page (landing pages draw their own cards), as one stylesheet.
std::string inline_styles(const std::string& html) {
  std::string css;
  for (std::size_t at = html.find("<style>"); at != std::string::npos; at = html.find("<style>", at)) {
    const std::size_t end = html.find("</style>", at);
    if (end == std::string::npos) break;
    css += html.substr(at + 7, end - at - 7) + "\n";
    at = end;
  }
  return css;
}

// The script hooks without the theme icons' wildcard, so that an icon name without a rule of
// its own is reported like any other class nothing draws.
fs::path hooks_without_icon_wildcard(const TempDir& dir) {
  std::istringstream hooks(read_file(theme_test::source_dir() / "tools/class_coverage/script_hooks.txt"));
  std::string kept;
  for (std::string line; std::getline(hooks, line);)
    if (!line.starts_with("ki-")) kept += line + "\n";
  return dir.write("hooks.txt", kept);
}

TEST(ExamplePages, EveryGeneratedPageOfEveryExampleUsesOnlyClassesItsStylesheetsDraw) {
  SKIP_WITHOUT_NODE();
  for (const Example& example : kExamples) {
    SCOPED_TRACE(example.payload);
    const TempDir dir("md-example-classes");
    const fs::path out = dir.path() / "out";
    const auto generated = run_program(
        {"generate", "-p", (theme_test::source_dir() / example.payload).string(), "--output", out.string()},
        {.cwd = dir.path()});
    ASSERT_EQ(generated.exit_code, 0) << generated.out << generated.err;

    std::vector<fs::path> pages;
    std::string styles;
    for (const auto& entry : fs::directory_iterator(out))
      if (entry.path().extension() == ".html") {
        pages.push_back(entry.path());
        styles += inline_styles(read_file(entry.path()));
      }
    for (const auto& entry : fs::directory_iterator(out / "js"))
      if (entry.path().extension() == ".js") pages.push_back(entry.path());
    ASSERT_GE(pages.size(), 6u);

    std::string command = "node '" + (theme_test::source_dir() / "tools/class_coverage/check_classes.mjs").string() + "'";
    if (example.theme_icons) command += " --allow '" + hooks_without_icon_wildcard(dir).string() + "'";
    for (const char* css : example.stylesheets) command += " --css '" + (out / css).string() + "'";
    command += " --css '" + dir.write("inline-styles.css", styles).string() + "'";
    for (const fs::path& page : pages) command += " '" + page.string() + "'";
    const CommandRun run = run_command(command);
    EXPECT_EQ(run.exit_code, 0) << run.output;
  }
}

}  // namespace
}  // namespace mivora
