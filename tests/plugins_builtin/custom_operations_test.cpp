// The vanilla-js-custom plugin's operations: what each run writes, in which order, what it
// leaves alone, what it archives, what a preview lists and how a run fails.

#include <gtest/gtest.h>

#include "basic_test_support.h"
#include "plugins/builtin/vanilla_js_custom/vanilla_js_custom.h"

namespace mivora {
namespace {

using basic_test::parse;
using basic_test::ScratchDir;
using Paths = std::vector<std::string>;

// Every error here is expected to be LoadFailed naming vanilla-js-custom, and load_failed_message
// also expects that plugin id.
std::string message_of(const PluginError& error) { return basic_test::load_failed_message(error, "vanilla-js-custom"); }

// Two pages, where items has no pageTitle, which generation accepts. The port 7000 reappears as
// the serve port of the start script.
const char* kPayload = R"({"appConfig": {"appName": "Shop", "appCode": "SHOP", "port": 7000},
    "pages": [{"pageId": "orders", "pageTitle": "Orders", "apiPath": "orders", "primaryKey": "id",
               "displayField": "no", "fields": [{"name": "no", "inTable": true}]},
              {"pageId": "items", "apiPath": "items", "primaryKey": "id", "displayField": "name",
               "fields": [{"name": "name"}]}]})";
// The auth member is null: its presence alone adds the auth script and the login page.
const char* kAuthPayload = R"({"appConfig": {"appName": "Shop"}, "auth": null,
    "pages": [{"pageId": "orders", "apiPath": "orders", "primaryKey": "id", "displayField": "no",
               "fields": [{"name": "no"}]}]})";

// The three files copy_bootstrap_icons writes, in its order. Runs and previews place them right
// after global-list.css.
const Paths kIcons = {"assets/bootstrap-icons/bootstrap-icons.min.css",
                      "assets/bootstrap-icons/fonts/bootstrap-icons.woff",
                      "assets/bootstrap-icons/fonts/bootstrap-icons.woff2"};

// Concatenates the lists in the given order, keeping duplicates.
Paths joined(std::initializer_list<Paths> parts) {
  Paths all;
  for (const Paths& part : parts) all.insert(all.end(), part.begin(), part.end());
  return all;
}

TEST(CustomOperations, Meta) {
  VanillaJsCustomPlugin plugin;
  EXPECT_EQ(plugin.meta().id, "vanilla-js-custom");
  EXPECT_EQ(plugin.meta().name, "Vanilla JS Custom");
  EXPECT_EQ(plugin.meta().version, "1.0.0");
  EXPECT_EQ(plugin.meta().author, std::optional<std::string>("Mivora"));
  EXPECT_TRUE(plugin.supports_init());
}

// A run writes config.js, common.js, sidebar.html, index.html, the stylesheet and icons, then
// app-start.bat, then each page's html and script in payload order. With auth, auth.js comes right
// after config.js and the login files come just before app-start.bat. Each case uses a fresh
// folder, so nothing is archived.
TEST(CustomOperations, AppRunWritesSharedAppAndPageFilesInOrder) {
  VanillaJsCustomPlugin plugin;
  struct Case {
    const char* payload;
    Paths expected;
  };
  const Case cases[] = {
      {kPayload, joined({{"js/config.js", "js/common.js", "sidebar.html", "index.html", "assets/css/global-list.css"},
                         kIcons,
                         {"app-start.bat", "orders.html", "js/orders.js", "items.html", "js/items.js"}})},
      // An auth member counts whatever its value.
      {kAuthPayload, joined({{"js/config.js", "js/auth.js", "js/common.js", "sidebar.html", "index.html",
                              "assets/css/global-list.css"},
                             kIcons,
                             {"login.html", "js/login.js", "app-start.bat", "orders.html", "js/orders.js"}})},
  };
  for (const Case& c : cases) {
    ScratchDir out;
    auto result = plugin.generate(parse(c.payload), out.path());
    ASSERT_TRUE(result) << message_of(result.error());
    EXPECT_EQ(result->plugin_id, "vanilla-js-custom");
    EXPECT_EQ(result->files_written, c.expected);
    EXPECT_TRUE(result->archived.empty());
    EXPECT_TRUE(result->warnings.empty());
    EXPECT_TRUE(result->success);
    for (const std::string& path : c.expected) EXPECT_TRUE(out.exists(path)) << path;
  }
  // A separate run checks content: port 7000 becomes the serve port, and the landing page starts
  // with the doctype.
  ScratchDir out;
  ASSERT_TRUE(plugin.generate(parse(kPayload), out.path()));
  EXPECT_NE(out.read("app-start.bat").find("npx serve . -l 7000"), std::string::npos);
  EXPECT_TRUE(out.read("index.html").starts_with("<!DOCTYPE html>\n"));
}

TEST(CustomOperations, PreviewByScope) {
  VanillaJsCustomPlugin plugin;
  const Paths shared =
      joined({{"js/config.js", "js/common.js", "sidebar.html", "assets/css/global-list.css"}, kIcons, {"index.html"}});
  struct Case {
    const char* payload;
    GenerateScope scope;
    Paths expected;
  };
  // form("nowhere", true) lists only that page's two files, while form("orders") adds the shared
  // files. A form scope without a page lists the shared files alone, and the mode "App" matches
  // nothing, so it lists nothing.
  const Case cases[] = {
      {kPayload, GenerateScope::app(),
       joined({shared, {"orders.html", "js/orders.js", "items.html", "js/items.js", "app-start.bat"}})},
      {kAuthPayload, GenerateScope::app(),
       joined({{"js/config.js", "js/auth.js"},
               Paths(shared.begin() + 1, shared.end()),
               {"login.html", "js/login.js", "orders.html", "js/orders.js", "app-start.bat"}})},
      // Only elements with a text pageId are listed.
      {R"({"pages": [{"pageId": 7}, "x", {"pageId": "a"}]})", GenerateScope::app(),
       joined({shared, {"a.html", "js/a.js", "app-start.bat"}})},
      {R"({"pages": {}})", GenerateScope::app(), joined({shared, {"app-start.bat"}})},
      // A form run lists its page whether it exists or not.
      {kPayload, GenerateScope::form("nowhere", true), {"nowhere.html", "js/nowhere.js"}},
      {kAuthPayload, GenerateScope::form("orders"),
       joined(
           {{"js/config.js", "js/auth.js"}, Paths(shared.begin() + 1, shared.end()), {"orders.html", "js/orders.js"}})},
      {kPayload, GenerateScope{"form", std::nullopt, false}, shared},
      {kPayload, GenerateScope{"App", std::nullopt, true}, {}},
  };
  for (const Case& c : cases) {
    auto listed = plugin.preview_files_scoped(parse(c.payload), c.scope);
    ASSERT_TRUE(listed) << c.payload;
    EXPECT_EQ(*listed, c.expected) << c.payload << " " << c.scope.mode;
  }
  // The whole preview counts 4 shared files + 3 icon files + index.html + 4 page files +
  // app-start.bat = 13.
  auto whole = plugin.preview_files(parse(kPayload));
  ASSERT_TRUE(whole);
  EXPECT_EQ(whole->size(), 13u);
}

// A landing page already on disk is kept, left out of files_written and never archived.
TEST(CustomOperations, ExistingLandingPageIsKeptAndNotListed) {
  VanillaJsCustomPlugin plugin;
  ScratchDir out;
  basic_test::write_file(out.path() / "index.html", "mine");
  auto result = plugin.generate(parse(kPayload), out.path());
  ASSERT_TRUE(result) << message_of(result.error());
  EXPECT_EQ(out.read("index.html"), "mine");
  EXPECT_EQ(std::count(result->files_written.begin(), result->files_written.end(), "index.html"), 0);
  EXPECT_TRUE(result->archived.empty());
  EXPECT_FALSE(out.exists("index.html.archive.000"));
}

// A folder at the landing page's path fails its write. The three files before it are on disk, but
// the run stops there, so no assets are ever copied.
TEST(CustomOperations, FolderNamedLikeTheLandingPageFailsTheWrite) {
  VanillaJsCustomPlugin plugin;
  ScratchDir out;
  std::filesystem::create_directories(out.path() / "index.html");
  auto result = plugin.generate_shared_files(parse(kPayload), out.path());
  ASSERT_FALSE(result);
  EXPECT_TRUE(message_of(result.error()).starts_with("write 'index.html' failed: ")) << message_of(result.error());
  for (const char* written : {"js/config.js", "js/common.js", "sidebar.html"}) EXPECT_TRUE(out.exists(written));
  EXPECT_FALSE(out.exists("assets"));
}

// The second full run archives each page's two files as .000. The form run on items, with true,
// writes and archives only items, now as .001, since the numbers count up per file.
TEST(CustomOperations, EachRunArchivesOnlyItsOwnPages) {
  VanillaJsCustomPlugin plugin;
  ScratchDir out;
  const JsonValue payload = parse(kPayload);
  ASSERT_TRUE(plugin.generate(payload, out.path()));
  auto second = plugin.generate(payload, out.path());
  ASSERT_TRUE(second);
  EXPECT_EQ(second->archived, (Paths{"orders.html.archive.000", "js/orders.js.archive.000", "items.html.archive.000",
                                     "js/items.js.archive.000"}));
  auto third = plugin.generate_scoped(payload, out.path(), GenerateScope::form("items", true));
  ASSERT_TRUE(third);
  EXPECT_EQ(third->files_written, (Paths{"items.html", "js/items.js"}));
  EXPECT_EQ(third->archived, (Paths{"items.html.archive.001", "js/items.js.archive.001"}));
  // Shared files and the landing page are written over, never archived.
  EXPECT_FALSE(out.exists("js/config.js.archive.000"));
  EXPECT_FALSE(out.exists("index.html.archive.000"));
}

// With no pages the run writes 9 files: config.js, common.js, sidebar.html, index.html, the
// stylesheet, 3 icon files and app-start.bat last.
TEST(CustomOperations, AppRunWithoutPagesWritesSharedAndAppFiles) {
  ScratchDir out;
  auto result = VanillaJsCustomPlugin().generate(parse(R"({"appConfig": {}})"), out.path());
  ASSERT_TRUE(result) << message_of(result.error());
  EXPECT_EQ(result->files_written.back(), "app-start.bat");
  EXPECT_EQ(result->files_written.size(), 9u);
}

TEST(CustomOperations, PageWithoutTextIdFailsBeforeTouchingTheDisk) {
  VanillaJsCustomPlugin plugin;
  ScratchDir out;
  basic_test::write_file(out.path() / "7.html", "old");
  for (const char* page : {R"({"pageId": 7})", R"({"id": "x"})", R"("orders")"}) {
    auto result = plugin.generate_page_files(parse(kPayload), parse(page), out.path());
    ASSERT_FALSE(result) << page;
    EXPECT_EQ(message_of(result.error()), "page.pageId missing");
  }
  EXPECT_EQ(out.read("7.html"), "old");
  EXPECT_FALSE(out.exists("7.html.archive.000"));

  // A page absent from the payload, with only a pageId, is still written.
  auto written = plugin.generate_page_files(parse(kPayload), parse(R"({"pageId": "solo"})"), out.path());
  ASSERT_TRUE(written) << message_of(written.error());
  EXPECT_EQ(*written, (Paths{"solo.html", "js/solo.js"}));
}

// copy_bootstrap_icons returns exactly kIcons. Its stylesheet names its release and refers to the
// woff2 font by a relative path.
TEST(CustomOperations, AssetCopies) {
  VanillaJsCustomPlugin plugin;
  ScratchDir out;
  ASSERT_TRUE(plugin.copy_assets_css(out.path()));
  EXPECT_TRUE(out.exists("assets/css/global-list.css"));
  auto icons = plugin.copy_bootstrap_icons(out.path());
  ASSERT_TRUE(icons);
  EXPECT_EQ(*icons, kIcons);
  EXPECT_TRUE(out.read("assets/bootstrap-icons/bootstrap-icons.min.css").find("Bootstrap Icons v1.13.1") <
              std::string::npos);
  EXPECT_NE(out.read("assets/bootstrap-icons/bootstrap-icons.min.css").find("fonts/bootstrap-icons.woff2"),
            std::string::npos);

  // A file where the folder should be fails the copy with the error's text.
  ScratchDir blocked;
  // A plain file at assets/bootstrap-icons stops the folder from being made, and the error text
  // follows the "copy bootstrap-icons failed: " prefix.
  basic_test::write_file(blocked.path() / "assets/bootstrap-icons", "a file");
  auto refused = plugin.copy_bootstrap_icons(blocked.path());
  ASSERT_FALSE(refused);
  EXPECT_TRUE(message_of(refused.error()).starts_with("copy bootstrap-icons failed: ")) << message_of(refused.error());
}

}  // namespace
}  // namespace mivora
