// The real program previewing and generating a vanilla-js-auth application: the paths and
// their order, what a second run archives, and the payloads its checks refuse.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "../support/node_check.h"
#include "auth_project.h"

namespace mivora::auth_e2e {
namespace {

using Texts = std::vector<std::string>;

// Previews four payloads: the default one, one with sign-in, one with orders as homepage, and one
// with a board dashboard page added. Sign-in puts js/auth.js right after js/config.js and login
// files before the pages. The homepage moves index.html from after sidebar.html to after the
// page's files. The dashboard runtimes precede every page.
TEST(AuthPreviewE2E, ListsWhatAWholeRunWrites) {
  struct Case {
    std::string payload;
    Texts paths;
  };
  const Case cases[] = {
      {payload_text(), concat({{"js/config.js", "js/common.js", "sidebar.html", "index.html"},
                               kTheme,
                               {"orders.html", "js/orders.js", "app-start.bat"}})},
      {payload_text(kAuth), concat({{"js/config.js", "js/auth.js", "js/common.js", "sidebar.html", "index.html"},
                                    kTheme,
                                    {"login.html", "js/login.js", "orders.html", "js/orders.js", "app-start.bat"}})},
      {payload_text(R"("homepage": "orders")"),
       concat({{"js/config.js", "js/common.js", "sidebar.html"},
               kTheme,
               {"orders.html", "js/orders.js", "index.html", "app-start.bat"}})},
      {payload_text("", kBoardPage), concat({{"js/config.js", "js/common.js", "sidebar.html", "index.html"},
                                             kTheme,
                                             {"js/dashboard-runtime.js", "js/dashboard-grid-runtime.js", "orders.html",
                                              "js/orders.js", "board.html", "js/board.js", "app-start.bat"}})},
  };
  for (const Case& c : cases) {
    Project p(c.payload);
    const RunResult r = p.preview();
    ASSERT_EQ(r.exit_code, 0) << r.out << r.err;
    // The header count must equal the expected list's length. For the default payload, that is
    // seven paths plus however many kTheme holds.
    EXPECT_NE(r.out.find("Plugin: vanilla-js-auth\nTotal files: " + std::to_string(c.paths.size()) + "\n"),
              std::string::npos)
        << r.out;
    // The listed paths are compared as vectors, so their order must match as well as their
    // content.
    EXPECT_EQ(table_cells(r.out), c.paths) << c.payload;
    // A preview writes nothing, not even the output folder.
    EXPECT_FALSE(fs::exists(p.out));
  }
}

// Generation writes the start script before the pages, where the preview lists it last; on a
// first run that is the only difference.
TEST(AuthGenerateE2E, WritesWhatThePreviewListsInGenerationOrder) {
  Project p(payload_text(kAuth));
  const RunResult preview = p.preview();
  ASSERT_EQ(preview.exit_code, 0) << preview.err;
  const RunResult r = p.generate();
  ASSERT_EQ(r.exit_code, 0) << r.out << r.err;
  // The generate report pads the label with spaces, unlike the preview's "Plugin: ".
  EXPECT_NE(r.out.find("Plugin   : vanilla-js-auth"), std::string::npos) << r.out;

  Texts expected = table_cells(preview.out);
  ASSERT_EQ(expected.back(), "app-start.bat");
  expected.pop_back();
  // Moves the start script to just before the first page. For example, "login.html",
  // "js/login.js", "orders.html", "js/orders.js", "app-start.bat" becomes "login.html",
  // "js/login.js", "app-start.bat", "orders.html", "js/orders.js".
  expected.insert(std::find(expected.begin(), expected.end(), "orders.html"), "app-start.bat");
  const Report report = report_of(r);
  EXPECT_EQ(report.written, expected);
  // A first run into an empty folder has nothing to archive.
  EXPECT_TRUE(report.archived.empty());
  for (const std::string& path : report.written) EXPECT_TRUE(fs::is_regular_file(p.out / path)) << path;
  EXPECT_NE(p.read("orders.html").find("<title>Orders - Shop</title>"), std::string::npos);

  const RunResult again = p.generate();
  ASSERT_EQ(again.exit_code, 0) << again.out << again.err;
  EXPECT_NE(again.out.find("Archived 2 file(s):"), std::string::npos) << again.out;
  // A second run archives only the page's two files, each as its first archive.
  EXPECT_EQ(report_of(again).archived, (Texts{"orders.html.archive.000", "js/orders.js.archive.000"}));
  // The landing page is there now and is not the generator's to replace.
  const Texts rewritten = report_of(again).written;
  EXPECT_EQ(std::count(rewritten.begin(), rewritten.end(), "index.html"), 0);
}

TEST(AuthGenerateE2E, SinglePageRunWritesThePage) {
  Project p;
  // With --skip-shared, only the page's html and script are written.
  const RunResult r = p.generate({"--scope", "form", "--page", "orders", "--skip-shared"});
  ASSERT_EQ(r.exit_code, 0) << r.out << r.err;
  EXPECT_EQ(report_of(r).written, (Texts{"orders.html", "js/orders.js"}));
  // The manifest is still present after a single-page run that skips shared files.
  EXPECT_TRUE(fs::is_regular_file(p.out / ".mivora-dedadiza-manifest.json"));
}

TEST(AuthGenerateE2E, SignInSettingsAreChecked) {
  struct Case {
    std::string auth;
    Texts messages;
  };
  // Every message of a case must appear somewhere in stdout and stderr combined. The first case
  // lacks two required fields; the second has an empty appCode and a non-numeric timeout.
  const Case cases[] = {
      {R"("auth": {"appCode": "shop"})",
       {"auth.authApiUrl is required when auth is enabled",
        "auth.idleTimeoutMinutes is required when auth is enabled"}},
      {R"("auth": {"appCode": "", "authApiUrl": "https://auth", "idleTimeoutMinutes": "abc"})",
       {"auth.appCode must be a non-empty string", "auth.idleTimeoutMinutes must be a non-negative number"}},
  };
  for (const Case& c : cases) {
    Project p(payload_text(c.auth));
    const RunResult r = p.generate();
    EXPECT_EQ(r.exit_code, 1) << r.out << r.err;
    const std::string all = r.out + r.err;
    for (const std::string& message : c.messages) EXPECT_NE(all.find(message), std::string::npos) << message << all;
    // A refused payload leaves no output folder behind.
    EXPECT_FALSE(fs::exists(p.out)) << c.auth;
  }
}

// The bundled vanilla-js-auth example comes out without warnings, and every page script parses.
TEST(AuthGenerateE2E, BundledExampleGeneratesItsPages) {
  Project p;
  // Replaces the default Project's payload path with the bundled example.
  p.payload = fs::path(MD_SOURCE_DIR) / "examples/auth-crud.json";
  const RunResult r = p.generate();
  ASSERT_EQ(r.exit_code, 0) << r.out << r.err;
  EXPECT_EQ(r.out.find("Warnings:"), std::string::npos) << r.out;
  for (const char* page : {"sales-orders", "customers", "products"}) {
    EXPECT_TRUE(fs::is_regular_file(p.out / (std::string(page) + ".html"))) << page;
    // The script parse check runs only where node is available; otherwise only the html file's
    // presence is tested.
    if (test_support::node_available()) {
      EXPECT_EQ(test_support::node_check_file(p.out / "js" / (std::string(page) + ".js")).exit_code, 0) << page;
    }
  }
  // Orders are edited in the drawer with their lines, customers in a dialog.
  EXPECT_NE(p.read("sales-orders.html").find("id=\"kt_sales-orders_drawer\""), std::string::npos);
  EXPECT_NE(p.read("customers.html").find("id=\"kt_customers_modal\""), std::string::npos);
}

}  // namespace
}  // namespace mivora::auth_e2e
