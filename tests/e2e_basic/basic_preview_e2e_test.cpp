// The real program previewing a vanilla-js-basic payload.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "../support/run_program.h"
#include "printed_table.h"

namespace mivora {
namespace {

using test_support::RunResult;
using test_support::TempDir;

// The same fixtures folder as the generate tests, beside the test data folder.
const std::filesystem::path kFixtures = std::filesystem::path(MD_TEST_DATA_DIR) / "../plugins_builtin/fixtures";

TEST(BasicPreviewE2E, ListsThePathsOfAWholeApplication) {
  TempDir dir;
  const auto payload = dir.write("app.json", test_support::read_file(kFixtures / "two_pages.json"));
  // Preview runs in a scratch folder that holds only app.json; the entry count checked below
  // proves nothing was added.
  const RunResult r = test_support::run_program({"preview", "-p", payload.string()}, {.cwd = dir.path()});
  ASSERT_EQ(r.exit_code, 0) << r.out << r.err;
  // The plugin name and the file count are printed on consecutive lines.
  EXPECT_NE(r.out.find("Plugin: vanilla-js-basic\nTotal files: 8\n"), std::string::npos) << r.out;
  // Preview order puts app-start.bat last, after the pages, unlike generate, which writes it
  // before them.
  EXPECT_EQ(table_cells(r.out),
            (std::vector<std::string>{"js/common.js", "css/global-list.css", "index.html", "customers.html",
                                      "js/customers.js", "orders.html", "js/orders.js", "app-start.bat"}));
  // Nothing is written.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), std::filesystem::directory_iterator()), 1);
}

}  // namespace
}  // namespace mivora
