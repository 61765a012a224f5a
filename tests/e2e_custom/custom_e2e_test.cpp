// The real program previewing and generating a vanilla-js-custom application: the paths it
// lists and writes and their order, the Bootstrap Icons files it copies, what it keeps,
// archives and refuses.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "../e2e_basic/printed_table.h"
#include "../support/node_check.h"
#include "../support/run_program.h"

namespace mivora {
namespace {

namespace fs = std::filesystem;
using test_support::RunResult;
using test_support::TempDir;
using Paths = std::vector<std::string>;

// The one CRUD page that every payload in this file carries.
const char* kPage =
    R"({"pageId": "orders", "pageTitle": "Orders", "apiPath": "orders", "primaryKey": "order_id",
        "displayField": "order_no", "fields": [{"name": "order_no", "label": "Order No", "type": "text"}]})";
// An auth object with all three settings the plugin requires once auth is on.
const char* kAuth = R"({"appCode": "shop", "authApiUrl": "http://127.0.0.1:4000/auth", "idleTimeoutMinutes": 30})";

// A one-page payload for the plugin, with `auth` when given.
std::string payload(const std::string& auth = "") {
  // Auth is spliced between appConfig and pages with its own trailing comma. An empty `auth`
  // leaves the member out, while payload("{}") gives an empty auth block.
  std::string text = R"({"appConfig": {"appName": "Shop", "appCode": "shop", "plugin": "vanilla-js-custom",
                                        "apiBaseUrl": "http://127.0.0.1:3000/api"},)";
  if (!auth.empty()) text += R"("auth": )" + auth + ",";
  return text + R"("pages": [)" + kPage + "]}";
}

struct Project {
  TempDir dir;
  fs::path payload_file;
  fs::path out;
  explicit Project(const std::string& text = payload()) {
    payload_file = dir.write("app.json", text);
    out = dir.path() / "out";
  }
  // Every run uses the scratch folder as its working directory.
  RunResult run(std::vector<std::string> args) const { return test_support::run_program(args, {.cwd = dir.path()}); }
  // Adds no options by default; a second run into `out` needs --overwrite passed explicitly.
  RunResult generate(std::vector<std::string> extra = {}) const {
    std::vector<std::string> args = {"generate", "-p", payload_file.string(), "--output", out.string()};
    args.insert(args.end(), extra.begin(), extra.end());
    return run(args);
  }
  RunResult preview() const { return run({"preview", "-p", payload_file.string()}); }
};

// The Bootstrap Icons stylesheet and fonts, copied under a fixed assets folder with the fonts
// beside the stylesheet.
const char* kIconCss = "assets/bootstrap-icons/bootstrap-icons.min.css";
const char* kWoff = "assets/bootstrap-icons/fonts/bootstrap-icons.woff";
const char* kWoff2 = "assets/bootstrap-icons/fonts/bootstrap-icons.woff2";

TEST(CustomE2E, PreviewListsTheApplicationsPaths) {
  struct Case {
    std::string auth;
    Paths expected;
  };
  // Auth adds js/auth.js after config, and login.html and js/login.js after index.html: 11 paths
  // without auth, 14 with.
  const Case cases[] = {
      {"",
       {"js/config.js", "js/common.js", "sidebar.html", "assets/css/global-list.css", kIconCss, kWoff, kWoff2,
        "index.html", "orders.html", "js/orders.js", "app-start.bat"}},
      {kAuth,
       {"js/config.js", "js/auth.js", "js/common.js", "sidebar.html", "assets/css/global-list.css", kIconCss, kWoff,
        kWoff2, "index.html", "login.html", "js/login.js", "orders.html", "js/orders.js", "app-start.bat"}},
  };
  for (const Case& c : cases) {
    const Project p(payload(c.auth));
    const RunResult r = p.preview();
    ASSERT_EQ(r.exit_code, 0) << r.out << r.err;
    EXPECT_NE(r.out.find("Plugin: vanilla-js-custom\nTotal files: " + std::to_string(c.expected.size()) + "\n"),
              std::string::npos)
        << r.out;
    EXPECT_EQ(table_cells(r.out), c.expected);
    // Preview creates no output folder.
    EXPECT_FALSE(fs::exists(p.out));
  }
}

// Generation writes in its own order; the listing differs from it exactly where the preview
// does not mirror it: the landing page comes after the icons in the preview, the start script
// after the pages.
TEST(CustomE2E, GenerateWritesInGenerationOrderAndMatchesThePreview) {
  struct Case {
    std::string auth;
    Paths expected;
  };
  const Case cases[] = {
      {"",
       {"js/config.js", "js/common.js", "sidebar.html", "index.html", "assets/css/global-list.css", kIconCss, kWoff,
        kWoff2, "app-start.bat", "orders.html", "js/orders.js"}},
      {kAuth,
       {"js/config.js", "js/auth.js", "js/common.js", "sidebar.html", "index.html", "assets/css/global-list.css",
        kIconCss, kWoff, kWoff2, "login.html", "js/login.js", "app-start.bat", "orders.html", "js/orders.js"}},
  };
  for (const Case& c : cases) {
    const Project p(payload(c.auth));
    const RunResult preview = p.preview();
    const RunResult r = p.generate();
    ASSERT_EQ(r.exit_code, 0) << r.out << r.err;
    const Paths written = table_cells(r.out);
    EXPECT_EQ(written, c.expected);
    for (const std::string& path : written) EXPECT_TRUE(fs::is_regular_file(p.out / path)) << path;

    // Turns the preview list into generation order with exactly two moves; any other difference
    // between the two fails the check.
    Paths moved = table_cells(preview.out);
    // Erases `path` and reinserts it just before `before`; both paths must be in the list.
    auto move_before = [&moved](const std::string& path, const std::string& before) {
      moved.erase(std::find(moved.begin(), moved.end(), path));
      moved.insert(std::find(moved.begin(), moved.end(), before), path);
    };
    // Trace without auth: index.html moves from after woff2 to before global-list.css. Then
    // app-start.bat moves from the end to before orders.html, which gives the expected written
    // list.
    move_before("index.html", "assets/css/global-list.css");
    move_before("app-start.bat", "orders.html");
    EXPECT_EQ(moved, written) << c.auth;
  }
}

TEST(CustomE2E, BootstrapIconsAreThePackagesFiles) {
  const Project p;
  ASSERT_EQ(p.generate().exit_code, 0);
  // Expected bytes come from the bootstrap-icons package installed under the source tree.
  const fs::path package = fs::path(MD_SOURCE_DIR) / "node_modules/bootstrap-icons/font";
  const std::string css = test_support::read_file(p.out / kIconCss);
  EXPECT_EQ(css, test_support::read_file(package / "bootstrap-icons.min.css"));
  EXPECT_EQ(test_support::read_file(p.out / kWoff), test_support::read_file(package / "fonts/bootstrap-icons.woff"));
  EXPECT_EQ(test_support::read_file(p.out / kWoff2), test_support::read_file(package / "fonts/bootstrap-icons.woff2"));
  // The font must be non-empty, so the byte match cannot pass on two empty files.
  EXPECT_FALSE(test_support::read_file(p.out / kWoff2).empty());
  EXPECT_NE(css.substr(0, 200).find("Bootstrap Icons v1.13.1"), std::string::npos) << css.substr(0, 200);
  // The stylesheet loads its fonts from a relative fonts/ path, which is why they are copied into
  // that subfolder.
  EXPECT_NE(css.find("url(\"fonts/bootstrap-icons.woff2"), std::string::npos);
}

TEST(CustomE2E, LandingPageOfTheUserIsKeptAndOverwriteArchivesThePage) {
  const Project p;
  ASSERT_EQ(p.generate().exit_code, 0);
  test_support::write_file(p.out / "index.html", "my landing page");

  const RunResult r = p.generate({"--overwrite"});
  ASSERT_EQ(r.exit_code, 0) << r.out << r.err;
  EXPECT_EQ(test_support::read_file(p.out / "index.html"), "my landing page");
  EXPECT_FALSE(fs::exists(p.out / "index.html.archive.000"));
  // Only the page's two files are archived; shared files such as js/config.js are rewritten
  // without archives.
  const std::size_t archived_at = r.out.find("Archived 2 file(s):");
  ASSERT_NE(archived_at, std::string::npos) << r.out;
  const Paths written = table_cells(r.out, 0, archived_at);
  EXPECT_EQ(std::count(written.begin(), written.end(), "index.html"), 0);
  const Paths archived = table_cells(r.out, archived_at);
  ASSERT_EQ(archived.size(), 2u);
  // Archived entries follow writing order: the page html first, then its script.
  EXPECT_TRUE(archived[0].ends_with("orders.html.archive.000")) << archived[0];
  EXPECT_TRUE(archived[1].ends_with("js/orders.js.archive.000")) << archived[1];
  for (const char* name : {"orders.html.archive.000", "js/orders.js.archive.000"})
    EXPECT_TRUE(fs::is_regular_file(p.out / name)) << name;
  EXPECT_FALSE(fs::exists(p.out / "js/config.js.archive.000"));
}

TEST(CustomE2E, AuthBlockWithoutItsSettingsIsRefused) {
  // An empty auth object turns auth on without any of its settings.
  const Project p(payload("{}"));
  const RunResult r = p.generate();
  EXPECT_EQ(r.exit_code, 1) << r.out << r.err;
  const std::string all = r.out + r.err;
  // Each of the three missing members gets its own message, searched on both streams.
  for (const char* member : {"appCode", "authApiUrl", "idleTimeoutMinutes"})
    EXPECT_NE(all.find(std::string("auth.") + member + " is required when auth is enabled"), std::string::npos) << all;
  // The refusal leaves `out` either absent or empty.
  EXPECT_TRUE(!fs::exists(p.out) || fs::is_empty(p.out));
}

// The bundled custom example comes out without warnings, and every script of it parses.
TEST(CustomE2E, BundledExampleGeneratesWorkingPages) {
  TempDir dir;
  const RunResult r =
      test_support::run_program({"generate", "-p", std::string(MD_SOURCE_DIR) + "/examples/custom-app.json", "--output",
                                 (dir.path() / "out").string()},
                                {.cwd = dir.path()});
  ASSERT_EQ(r.exit_code, 0) << r.out << r.err;
  EXPECT_EQ(r.out.find("Warnings:"), std::string::npos) << r.out;
  const Paths written = table_cells(r.out);
  // Each page's html holds a table whose id is the page id followed by "-table".
  for (const char* page : {"customers", "products", "sales-orders"}) {
    const std::string html = test_support::read_file(dir.path() / "out" / (std::string(page) + ".html"));
    EXPECT_NE(html.find(std::string("<table id=\"") + page + "-table\""), std::string::npos) << page;
  }
  const std::string orders = test_support::read_file(dir.path() / "out/js/sales-orders.js");
  // The composite create URL is the page's API path plus /create-composite, in double quotes.
  EXPECT_NE(orders.find("API_BASE_URL + \"/sales-orders/create-composite\""), std::string::npos);
  // Without node the parse checks are skipped by a plain return, so the test still reports as
  // passed.
  if (!test_support::node_available()) return;
  // Only listed paths ending in .js are handed to node.
  for (const std::string& path : written)
    if (path.ends_with(".js")) {
      EXPECT_EQ(test_support::node_check_file(dir.path() / "out" / path).exit_code, 0) << path;
    }
}

TEST(CustomE2E, SinglePageRunWritesThePageAndTheManifest) {
  const Project p;
  const RunResult r = p.generate({"--scope", "form", "--page", "orders", "--skip-shared"});
  ASSERT_EQ(r.exit_code, 0) << r.out << r.err;
  EXPECT_EQ(table_cells(r.out), (Paths{"orders.html", "js/orders.js"}));
  // Unlike a whole-application run, the single-page run writes the manifest, while shared files
  // such as js/config.js are not written.
  EXPECT_TRUE(fs::is_regular_file(p.out / ".mivora-dedadiza-manifest.json"));
  EXPECT_FALSE(fs::exists(p.out / "js/config.js"));
}

// A new project into a folder that does not exist yet (nested): the scaffold's paths in their
// order, the welcome page, and a manifest for the later generations.
TEST(CustomE2E, InitWritesTheScaffold) {
  struct Case {
    std::vector<std::string> extra;
    Paths expected;
  };
  // init turns sign-in on unless --no-auth is given. Its order matches the generate order with
  // auth, minus the page files.
  const Case cases[] = {
      {{},
       {"js/config.js", "js/auth.js", "js/common.js", "sidebar.html", "index.html", "assets/css/global-list.css",
        kIconCss, kWoff, kWoff2, "login.html", "js/login.js", "app-start.bat"}},
      {{"--no-auth"},
       {"js/config.js", "js/common.js", "sidebar.html", "index.html", "assets/css/global-list.css", kIconCss, kWoff,
        kWoff2, "app-start.bat"}},
  };
  for (const Case& c : cases) {
    TempDir dir;
    // "projects/c1" is nested and does not exist yet, so init must create both folders.
    std::vector<std::string> args = {"init", "--plugin", "vanilla-js-custom", "-o", "projects/c1"};
    args.insert(args.end(), c.extra.begin(), c.extra.end());
    const RunResult r = test_support::run_program(args, {.cwd = dir.path()});
    ASSERT_EQ(r.exit_code, 0) << r.out << r.err;
    EXPECT_EQ(table_cells(r.out), c.expected);
    EXPECT_NE(r.out.find("Files    : " + std::to_string(c.expected.size()) + " file(s)"), std::string::npos) << r.out;
    const fs::path out = dir.path() / "projects/c1";
    for (const std::string& path : c.expected) EXPECT_TRUE(fs::is_regular_file(out / path)) << path;
    // Without --app-name, the welcome page carries the default application name.
    EXPECT_NE(test_support::read_file(out / "index.html").find("Selamat Datang di My Application"), std::string::npos);
    EXPECT_TRUE(fs::is_regular_file(out / ".mivora-dedadiza-manifest.json"));
  }
}

}  // namespace
}  // namespace mivora
