// The generation steps of vanilla-js-auth on a scratch folder: what each writes and lists, the
// landing page beside a user's own index.html, the theme, the dashboard runtime, the page
// dispatch and the failures of a run.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "auth_test_support.h"
#include "basic_test_support.h"
#include "embedded/vanilla_js_auth_assets.h"
#include "plugins/builtin/vanilla_js_auth/vanilla_js_auth.h"
#include "plugins/builtin/vanilla_js_auth/vanilla_js_auth_homepage.h"

namespace mivora {
namespace {

namespace fs = std::filesystem;
using basic_test::parse;
using basic_test::ScratchDir;
using Texts = std::vector<std::string>;

using auth_test::message_of;

using auth_test::with_theme;

// The one CRUD page that most runs generate: a single table field "n", which is also the display
// field, under the API path "orders".
const char* const kOrders = R"({"pageId": "orders", "pageTitle": "Orders", "primaryKey": "id", "displayField": "n",
                                "apiPath": "orders", "fields": [{"name": "n", "inTable": true}]})";

// Builds a run payload for the app "Shop" on port 7000. `pages` is spliced in as raw JSON text,
// and `extra`, when not empty, is appended as further members, so payload_with(R"("auth": null)")
// ends in `"pages": [...], "auth": null}`.
JsonValue payload_with(const std::string& extra, const std::string& pages = std::string("[") + kOrders + "]") {
  return parse(R"({"appConfig": {"appName": "Shop", "port": 7000}, "pages": )" + pages +
               (extra.empty() ? "" : ", " + extra) + "}");
}

TEST(AuthOperations, SharedFilesWithAuthAndTheWholeTheme) {
  const VanillaJsAuthPlugin plugin;
  ScratchDir out;
  // An "auth" member set to null still counts as present, which is why js/auth.js is among the
  // expected files.
  auto shared = plugin.generate_shared_files(payload_with(R"("auth": null)"), out.path());
  ASSERT_TRUE(shared) << message_of(shared.error());
  EXPECT_EQ(*shared, with_theme({"js/config.js", "js/auth.js", "js/common.js", "sidebar.html", "index.html"}));
  for (const std::string& path : *shared) EXPECT_TRUE(fs::is_regular_file(out.path() / path)) << path;
  // The listed paths stand for the whole tree, which is copied as the program holds it.
  for (std::string_view path : embedded::vanilla_js_auth_assets().file_paths()) {
    const std::string copied = out.read("assets/" + std::string(path));
    EXPECT_EQ(copied, *embedded::vanilla_js_auth_assets().file_bytes(path)) << path;
  }
  // No page here is a dashboard, so the dashboard runtime stays out.
  EXPECT_FALSE(out.exists("js/dashboard-runtime.js"));
  // The landing page takes its title from appConfig.appName.
  EXPECT_NE(out.read("index.html").find("<title>Dashboard - Shop</title>"), std::string::npos);
}

TEST(AuthOperations, DashboardRuntimeOnlyWithADashboardPage) {
  const VanillaJsAuthPlugin plugin;
  ScratchDir out;
  // There is no "auth" member, so js/auth.js is absent. The second page's pageType "dashboard"
  // alone brings in both runtime scripts, listed after the shared files.
  auto shared = plugin.generate_shared_files(
      payload_with("", std::string("[") + kOrders + R"(, {"pageId": "board", "pageType": "dashboard"}])"), out.path());
  ASSERT_TRUE(shared) << message_of(shared.error());
  EXPECT_EQ(*shared, with_theme({"js/config.js", "js/common.js", "sidebar.html", "index.html"},
                                {"js/dashboard-runtime.js", "js/dashboard-grid-runtime.js"}));
  for (const char* name : {"js/dashboard-runtime.js", "js/dashboard-grid-runtime.js"}) {
    EXPECT_EQ(out.read(name), *embedded::vanilla_js_auth_assets().file_bytes(name)) << name;
    // Both runtimes are the embedded files unchanged, and each names the plugin inside its text.
    EXPECT_NE(out.read(name).find("vanilla-js-auth"), std::string::npos) << name;
  }
}

// The landing page is written where index.html is absent or generated, never over the user's.
TEST(AuthOperations, LandingPageRule) {
  struct Case {
    const char* extra;     // payload members
    const char* existing;  // index.html before the run, nullptr for none
    bool listed;           // index.html written and listed
    const char* archived;  // the archive made, "" for none
  };
  // Row by row: with no index.html the landing page is written; a user's page is left alone; a
  // marked page is archived as .000 and replaced. Any string homepage, even an empty one,
  // suppresses the landing page. A marked page stays untouched while its homepage page is outside
  // the run. A homepage that is not a string is ignored, so the landing page is written.
  const Case cases[] = {
      {"", nullptr, true, ""},
      {"", "<html>mine</html>", false, ""},
      {"", "<!DOCTYPE html>\n<!-- Mivora-Dedadiza:HomepageGenerated pageId=\"x\". -->\n", true,
       "index.html.archive.000"},
      {R"("homepage": "")", nullptr, false, ""},
      {R"("homepage": "orders")", "<!-- Mivora-Dedadiza:HomepageGenerated -->", false, ""},
      {R"("homepage": 3)", nullptr, true, ""},
  };
  const VanillaJsAuthPlugin plugin;
  // The run generates another page than the homepage.
  const std::string pages = std::string("[") + kOrders + R"(, {"pageId": "other"}])";
  for (const Case& c : cases) {
    ScratchDir out;
    if (c.existing) out.write("index.html", c.existing);
    // The scope generates only the page "other", so the page named as homepage is never part of
    // these runs.
    auto run = plugin.generate_scoped(payload_with(c.extra, pages), out.path(), GenerateScope::form("other"));
    ASSERT_TRUE(run) << message_of(run.error());
    const Texts& written = run->files_written;
    // Counting rather than finding also catches index.html being listed twice.
    const bool listed = std::count(written.begin(), written.end(), "index.html") == 1;
    EXPECT_EQ(listed, c.listed) << c.extra << " " << (c.existing ? c.existing : "-");
    EXPECT_EQ(run->archived, std::string(c.archived).empty() ? Texts{} : Texts{c.archived}) << c.extra;
    // An index.html that the run did not list must keep its bytes exactly.
    if (c.existing && !c.listed) {
      EXPECT_EQ(out.read("index.html"), c.existing);
    }
    if (c.listed) {
      // A listed index.html is the plain landing page, never a homepage copy, so it carries no
      // marker, even where a marked one was archived.
      EXPECT_FALSE(has_homepage_marker(out.path()).value());
    }
  }

  // Something that is not a file under the name is no user's page: the write says why it fails.
  ScratchDir out;
  // A directory named index.html blocks the landing page write.
  fs::create_directories(out.path() / "index.html");
  auto blocked = plugin.generate_shared_files(payload_with(""), out.path());
  ASSERT_FALSE(blocked);
  // rfind from position 0 returning 0 is a prefix test: the message must start with the failed
  // write of index.html, whatever reason follows.
  EXPECT_EQ(message_of(blocked.error()).rfind("write 'index.html' failed: ", 0), 0u) << message_of(blocked.error());
  // ... and ends the run there: nothing after the landing page is written.
  EXPECT_FALSE(out.exists("assets"));
}

TEST(AuthOperations, HomepagePageWritesAMarkedIndexEveryRun) {
  const VanillaJsAuthPlugin plugin;
  const JsonValue payload = payload_with(R"("homepage": "orders")");
  ScratchDir out;
  out.write("index.html", "<html>mine</html>");
  // Both runs use the same scope, so the second one meets every file the first one wrote.
  const GenerateScope page_only = GenerateScope::form("orders", true);

  auto first = plugin.generate_scoped(payload, out.path(), page_only);
  ASSERT_TRUE(first) << message_of(first.error());
  // The page files come first, then index.html; the user's own index.html is moved to the first
  // archive slot instead of being overwritten.
  EXPECT_EQ(first->files_written, (Texts{"orders.html", "js/orders.js", "index.html"}));
  EXPECT_EQ(first->archived, Texts{"index.html.archive.000"});
  EXPECT_EQ(out.read("index.html.archive.000"), "<html>mine</html>");
  // index.html is exactly homepage_html applied to the generated orders.html, with the first entry
  // of pages as the page object.
  EXPECT_EQ(out.read("index.html"),
            *homepage_html(payload, *payload.get("pages")->as_array().begin(), out.read("orders.html")));

  auto second = plugin.generate_scoped(payload, out.path(), page_only);
  ASSERT_TRUE(second);
  // Each rewritten file is archived again. orders.html and its script get .000, while index.html
  // moves on to .001 because its .000 already holds the user's page.
  EXPECT_EQ(second->archived, (Texts{"orders.html.archive.000", "js/orders.js.archive.000", "index.html.archive.001"}));
  // The replaced index.html is the generated homepage copy, so the marker is found.
  EXPECT_TRUE(has_homepage_marker(out.path()).value());
}

TEST(AuthOperations, AppFilesAndTheOrderOfAWholeRun) {
  const VanillaJsAuthPlugin plugin;
  ScratchDir out;
  auto run = plugin.generate(payload_with(R"("auth": {})"), out.path());
  ASSERT_TRUE(run) << message_of(run.error());
  // A whole run lists the shared files, then the login page and its script (auth is present), then
  // app-start.bat, then each page's two files.
  EXPECT_EQ(run->files_written,
            with_theme({"js/config.js", "js/auth.js", "js/common.js", "sidebar.html", "index.html"},
                       {"login.html", "js/login.js", "app-start.bat", "orders.html", "js/orders.js"}));
  EXPECT_EQ(run->plugin_id, "vanilla-js-auth");
  EXPECT_TRUE(run->success);
  // The start script serves the folder on appConfig.port, and the page script keys its saved
  // filters by pageId.
  EXPECT_NE(out.read("app-start.bat").find("npx serve . -l 7000"), std::string::npos);
  EXPECT_NE(out.read("js/orders.js").find("const FILTER_STORAGE_KEY = \"orders_filters\";"), std::string::npos);

  ScratchDir bare;
  // With no pages and no auth, a run still writes the shared files, without js/auth.js, and the
  // start script.
  auto no_pages = plugin.generate(parse(R"({"appConfig": {}})"), bare.path());
  ASSERT_TRUE(no_pages) << message_of(no_pages.error());
  EXPECT_EQ(no_pages->files_written,
            with_theme({"js/config.js", "js/common.js", "sidebar.html", "index.html"}, {"app-start.bat"}));
}

TEST(AuthOperations, PageDispatchAndFailures) {
  struct Case {
    std::string page;
    std::string message;
  };
  // Only the exact lower-case "dashboard" selects a dashboard page; any other text pageType,
  // whatever its case, is unknown. "crud", a missing pageType or a page that is not an object goes
  // to the CRUD path, which needs a text pageId.
  const Case cases[] = {
      {R"({"pageType": "dashboard"})", "Dashboard page is missing required 'pageId' field"},
      {R"({"pageId": "b", "pageType": "Dashboard"})", "Unknown pageType: 'Dashboard'"},
      {R"({"pageId": "b", "pageType": "CRUD"})", "Unknown pageType: 'CRUD'"},
      {R"({"pageId": 5})", "CRUD page missing required 'pageId' field"},
      {R"({"pageType": "crud"})", "CRUD page missing required 'pageId' field"},
      {R"("orders")", "CRUD page missing required 'pageId' field"},
  };
  const VanillaJsAuthPlugin plugin;
  for (const Case& c : cases) {
    ScratchDir out;
    auto result = plugin.generate_page_files(payload_with(""), parse(c.page), out.path());
    ASSERT_FALSE(result) << c.page;
    EXPECT_EQ(message_of(result.error()), c.message) << c.page;
    // Nothing is written for a refused page: the folder stays empty.
    EXPECT_TRUE(fs::is_empty(out.path())) << c.page;
  }
  // A pageType that is not text is a CRUD page.
  ScratchDir out;
  // A numeric pageType falls through to the CRUD path and yields the page's HTML and script.
  auto crud = plugin.generate_page_files(payload_with(""), parse(R"({"pageId": "p", "pageType": 1})"), out.path());
  ASSERT_TRUE(crud) << message_of(crud.error());
  EXPECT_EQ(*crud, (Texts{"p.html", "js/p.js"}));
}

TEST(AuthOperations, ScopeFailuresComeAfterTheSharedFiles) {
  struct Case {
    GenerateScope scope;
    JsonValue payload;
    std::string message;
  };
  // The mode is matched with its case, so "App" is unsupported, and a pages member that is not a
  // list counts as missing.
  const Case cases[] = {
      {GenerateScope{"form", std::nullopt, false}, payload_with(""), "scope.mode=form requires page_id"},
      {GenerateScope::form("orders"), parse(R"({"appConfig": {}, "pages": {}})"), "payload.pages missing"},
      {GenerateScope::form("nowhere"), payload_with(""), "page 'nowhere' not found in payload"},
      {GenerateScope{"App", std::nullopt, false}, payload_with(""), "unsupported scope mode: 'App'"},
  };
  const VanillaJsAuthPlugin plugin;
  for (const Case& c : cases) {
    ScratchDir out;
    auto result = plugin.generate_scoped(c.payload, out.path(), c.scope);
    ASSERT_FALSE(result) << c.message;
    EXPECT_EQ(message_of(result.error()), c.message);
    // js/config.js exists after each failure, so the shared files were written before the scope
    // was checked.
    EXPECT_TRUE(out.exists("js/config.js")) << c.message;
  }
}

}  // namespace
}  // namespace mivora
