// The bundled example, what `make run` generates: a vanilla-js-auth application that comes out
// without warnings, with its dashboard as the homepage and every page's files.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "auth_project.h"

namespace mivora::auth_e2e {
namespace {

TEST(AuthExampleE2E, TheBundledExampleGeneratesWithoutWarnings) {
  TempDir dir;
  const fs::path out = dir.path() / "out";
  const RunResult r = test_support::run_program(
      {"generate", "-p", std::string(MD_SOURCE_DIR) + "/examples/app.json", "--output", out.string(), "--overwrite"},
      {.cwd = dir.path()});
  ASSERT_EQ(r.exit_code, 0) << r.out << r.err;
  EXPECT_EQ(r.out.find("Warnings:"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("vanilla-js-auth"), std::string::npos);
  const std::vector<std::string> written = report_of(r).written;
  for (const char* path :
       {"js/auth.js", "login.html", "js/dashboard-runtime.js", "overview.html", "index.html", "js/overview.js",
        "customers.html", "products.html", "sales-orders.html", "js/sales-orders.js"})
    EXPECT_NE(std::find(written.begin(), written.end(), path), written.end()) << path;
  EXPECT_NE(test_support::read_file(out / "index.html").find("HomepageGenerated pageId=\"overview\""),
            std::string::npos);
}

}  // namespace
}  // namespace mivora::auth_e2e
