// The real program previewing a vanilla-js-basic payload.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "../e2e/run_helper.h"

namespace mivora {
namespace {

using test::RunResult;
using test::TempDir;

const std::filesystem::path kFixtures = std::filesystem::path(MD_TEST_DATA_DIR) / "../plugins_builtin/fixtures";

// The file column of a printed table, top to bottom.
std::vector<std::string> table_paths(const std::string& out) {
  std::vector<std::string> paths;
  std::size_t pos = 0;
  while ((pos = out.find("│ ", pos)) != std::string::npos) {
    const std::size_t line_end = out.find('\n', pos);
    const std::string line = out.substr(pos, line_end - pos);
    pos = line_end;
    const std::size_t sep = line.find("┆ ");
    if (sep == std::string::npos) continue;
    std::string cell = line.substr(sep + std::string("┆ ").size());
    cell = cell.substr(0, cell.find(" │"));
    while (!cell.empty() && cell.back() == ' ') cell.pop_back();
    if (cell != "File Path" && cell != "File" && cell != "Archived File") paths.push_back(cell);
  }
  return paths;
}

TEST(BasicPreviewE2E, ListsThePathsOfAWholeApplication) {
  TempDir dir;
  const auto payload = dir.write("app.json", test::read_file(kFixtures / "two_pages.json"));
  const RunResult r = test::run_program({"preview", "-p", payload.string()}, {.cwd = dir.path()});
  ASSERT_EQ(r.exit_code, 0) << r.out << r.err;
  EXPECT_NE(r.out.find("Plugin: vanilla-js-basic\nTotal files: 8\n"), std::string::npos) << r.out;
  EXPECT_EQ(table_paths(r.out),
            (std::vector<std::string>{"js/common.js", "css/global-list.css", "index.html", "customers.html",
                                      "js/customers.js", "orders.html", "js/orders.js", "app-start.bat"}));
  // Nothing is written.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), std::filesystem::directory_iterator()), 1);
}

}  // namespace
}  // namespace mivora
