// The vanilla-js-basic plugin's operations: what each run writes, in which order, what it
// leaves alone, what it archives and how it fails.

#include <gtest/gtest.h>

#include "basic_test_support.h"

namespace mivora {
namespace {

using basic_test::fixture;
using basic_test::load_failed_message;
using basic_test::parse;
using basic_test::ScratchDir;
using Paths = std::vector<std::string>;

// The files a full run on two_pages.json writes, in the order it writes them. The shared files
// come first, then index.html and app-start.bat, then each page's HTML followed by its script.
const Paths kTwoPageRun = {"js/common.js",   "css/global-list.css", "index.html",  "app-start.bat",
                           "customers.html", "js/customers.js",     "orders.html", "js/orders.js"};

TEST(BasicOperations, MetaAndInit) {
  VanillaJsBasicPlugin plugin;
  EXPECT_EQ(plugin.meta().id, "vanilla-js-basic");
  EXPECT_EQ(plugin.meta().name, "Vanilla JS Basic");
  EXPECT_EQ(plugin.meta().version, "1.0.0");
  EXPECT_EQ(plugin.meta().author, std::optional<std::string>("Mivora"));
  EXPECT_FALSE(plugin.meta().description.has_value());
  EXPECT_FALSE(plugin.supports_init());

  ScratchDir out;
  // init is refused even though supports_init is already false, and the target folder is not
  // created.
  auto init = plugin.init(fixture("two_pages.json"), out.path() / "new");
  ASSERT_FALSE(init);
  EXPECT_EQ(load_failed_message(init.error()), "This plugin does not yet support the init feature");
  EXPECT_FALSE(std::filesystem::exists(out.path() / "new"));
}

TEST(BasicOperations, AppRunWritesSharedAppAndPageFilesInOrder) {
  VanillaJsBasicPlugin plugin;
  ScratchDir out;
  auto result = plugin.generate(fixture("two_pages.json"), out.path());
  ASSERT_TRUE(result) << load_failed_message(result.error());
  EXPECT_EQ(result->plugin_id, "vanilla-js-basic");
  EXPECT_EQ(result->output_dir, out.path().string());
  // files_written keeps the write order, not a sorted one.
  EXPECT_EQ(result->files_written, kTwoPageRun);
  EXPECT_TRUE(result->archived.empty());
  EXPECT_TRUE(result->warnings.empty());
  EXPECT_TRUE(result->errors.empty());
  EXPECT_TRUE(result->success);
  for (const std::string& path : kTwoPageRun) EXPECT_TRUE(out.exists(path)) << path;

  // The port is 9090 here, unlike the 8080 a payload without appConfig settings gives.
  EXPECT_EQ(out.read("app-start.bat"),
            "@echo off\necho Starting application...\necho Open http://127.0.0.1:9090/index.html in your "
            "browser\nnpx serve . -l 9090\n");
  // The app name from the fixture is HTML-escaped inside the title.
  EXPECT_NE(out.read("index.html").find("<title>Shop &amp; &lt;Co&gt;</title>"), std::string::npos);
  EXPECT_NE(out.read("index.html").find("href=\"orders.html\""), std::string::npos);
}

TEST(BasicOperations, PreviewListsTheSamePathsWithTheStartScriptLast) {
  VanillaJsBasicPlugin plugin;
  auto preview = plugin.preview_files(fixture("two_pages.json"));
  ASSERT_TRUE(preview);
  // The preview lists app-start.bat last, while the run writes it right after index.html. Sorting
  // both lists shows they name the same paths.
  EXPECT_EQ(*preview, (Paths{"js/common.js", "css/global-list.css", "index.html", "customers.html", "js/customers.js",
                             "orders.html", "js/orders.js", "app-start.bat"}));

  Paths sorted_preview = *preview;
  Paths sorted_run = kTwoPageRun;
  std::sort(sorted_preview.begin(), sorted_preview.end());
  std::sort(sorted_run.begin(), sorted_run.end());
  EXPECT_EQ(sorted_preview, sorted_run);
}

TEST(BasicOperations, PreviewByScope) {
  VanillaJsBasicPlugin plugin;
  const JsonValue payload = fixture("two_pages.json");
  struct Case {
    GenerateScope scope;
    Paths expected;
  };
  // With a page id, a true flag leaves out the shared files and a false flag puts them first. The
  // preview lists page files even for a page the payload lacks. Without a page id, only the shared
  // files are listed, for form and datatable mode alike. With no page and the flag true, the
  // preview is empty.
  const Case cases[] = {
      {GenerateScope::form("orders", true), {"orders.html", "js/orders.js"}},
      {GenerateScope::form("nowhere", false), {"js/common.js", "css/global-list.css", "nowhere.html", "js/nowhere.js"}},
      {GenerateScope{"form", std::nullopt, false}, {"js/common.js", "css/global-list.css"}},
      {GenerateScope{"datatable", std::nullopt, false}, {"js/common.js", "css/global-list.css"}},
      {GenerateScope{"form", std::nullopt, true}, {}},
  };
  for (const Case& c : cases) {
    auto preview = plugin.preview_files_scoped(payload, c.scope);
    ASSERT_TRUE(preview);
    EXPECT_EQ(*preview, c.expected) << c.scope.mode;
  }
  // Pages without a text pageId add nothing.
  auto odd = plugin.preview_files(parse(R"({"pages": [{"pageId": 4}, "x", {"pageId": "a"}]})"));
  ASSERT_TRUE(odd);
  EXPECT_EQ(*odd, (Paths{"js/common.js", "css/global-list.css", "index.html", "a.html", "js/a.js", "app-start.bat"}));
}

TEST(BasicOperations, ExistingLandingPageIsKeptAndNotListed) {
  VanillaJsBasicPlugin plugin;
  ScratchDir out;
  basic_test::write_file(out.path() / "index.html", "mine");
  auto result = plugin.generate(fixture("two_pages.json"), out.path());
  ASSERT_TRUE(result);
  EXPECT_EQ(out.read("index.html"), "mine");
  // A hand-written landing page is neither overwritten nor reported, so app-start.bat moves up
  // into third place.
  EXPECT_EQ(std::count(result->files_written.begin(), result->files_written.end(), "index.html"), 0);
  EXPECT_EQ(result->files_written[2], "app-start.bat");
}

TEST(BasicOperations, FolderNamedLikeTheLandingPageFailsTheWrite) {
  VanillaJsBasicPlugin plugin;
  ScratchDir out;
  std::filesystem::create_directories(out.path() / "index.html");
  auto result = plugin.generate(fixture("two_pages.json"), out.path());
  ASSERT_FALSE(result);
  // rfind at position 0 checks the prefix, so the message begins with the failed path; the whole
  // run fails instead of reporting partial success.
  EXPECT_EQ(load_failed_message(result.error()).rfind("write 'index.html' failed: ", 0), 0u)
      << load_failed_message(result.error());
}

// Only page files are archived: 4 means the HTML and script of each of the two pages. Archive
// paths use forward slashes, and an archive holds the content the file had before the run, hand
// edits included. Shared and app files are overwritten without an archive.
TEST(BasicOperations, SecondRunArchivesPageFilesOnly) {
  VanillaJsBasicPlugin plugin;
  ScratchDir out;
  const JsonValue payload = fixture("two_pages.json");
  ASSERT_TRUE(plugin.generate(payload, out.path()));
  basic_test::write_file(out.path() / "orders.html", "edited by hand");

  auto second = plugin.generate(payload, out.path());
  ASSERT_TRUE(second);
  ASSERT_EQ(second->archived.size(), 4u);
  for (const std::string& path : second->archived) {
    EXPECT_EQ(path.find('\\'), std::string::npos);
    EXPECT_TRUE(path.ends_with(".archive.000")) << path;
  }
  EXPECT_EQ(out.read("orders.html.archive.000"), "edited by hand");
  EXPECT_TRUE(out.exists("js/orders.js.archive.000"));
  EXPECT_FALSE(out.exists("js/common.js.archive.000"));
  EXPECT_FALSE(out.exists("app-start.bat.archive.000"));

  // A third run numbers on and reports only its own archive paths.
  auto third = plugin.generate(payload, out.path());
  ASSERT_TRUE(third);
  ASSERT_EQ(third->archived.size(), 4u);
  for (const std::string& path : third->archived) EXPECT_TRUE(path.ends_with(".archive.001")) << path;
}

TEST(BasicOperations, FormScopeWritesOnePage) {
  VanillaJsBasicPlugin plugin;
  ScratchDir out;
  // A true flag writes only the named page: no shared files, no app files and no other page.
  auto result = plugin.generate_scoped(fixture("two_pages.json"), out.path(), GenerateScope::form("orders", true));
  ASSERT_TRUE(result);
  EXPECT_EQ(result->files_written, (Paths{"orders.html", "js/orders.js"}));
  EXPECT_FALSE(out.exists("js/common.js"));
  EXPECT_FALSE(out.exists("index.html"));
  EXPECT_FALSE(out.exists("app-start.bat"));
  EXPECT_FALSE(out.exists("customers.html"));

  ScratchDir shared;
  auto with_shared =
      plugin.generate_scoped(fixture("two_pages.json"), shared.path(), GenerateScope::form("customers", false));
  ASSERT_TRUE(with_shared);
  EXPECT_EQ(with_shared->files_written,
            (Paths{"js/common.js", "css/global-list.css", "customers.html", "js/customers.js"}));
}

TEST(BasicOperations, RefusedScopesFailAfterTheSharedFiles) {
  VanillaJsBasicPlugin plugin;
  const JsonValue payload = fixture("two_pages.json");
  struct Case {
    JsonValue payload;
    GenerateScope scope;
    std::string message;
  };
  // The mode match is case-sensitive, so "App" is refused. A pages member that is an object counts
  // as missing. The one-argument form("invoices") also writes the shared files before it fails.
  const Case cases[] = {
      {payload, GenerateScope{"form", std::nullopt, false}, "scope.mode=form requires page_id"},
      {payload, GenerateScope{"App", std::nullopt, false}, "unsupported scope mode: 'App'"},
      {payload, GenerateScope{"", std::nullopt, false}, "unsupported scope mode: ''"},
      {payload, GenerateScope::form("invoices"), "page 'invoices' not found in payload"},
      {parse(R"({"pages": {}})"), GenerateScope::form("orders"), "payload.pages missing"},
  };
  for (const Case& c : cases) {
    ScratchDir out;
    auto result = plugin.generate_scoped(c.payload, out.path(), c.scope);
    ASSERT_FALSE(result) << c.message;
    EXPECT_EQ(load_failed_message(result.error()), c.message);
    // Each failure comes after the shared files were already written, so the scope is checked only
    // after they are on disk.
    EXPECT_TRUE(out.exists("js/common.js"));
    EXPECT_TRUE(out.exists("css/global-list.css"));
  }
}

TEST(BasicOperations, AppRunWithoutPagesWritesSharedAndAppFiles) {
  VanillaJsBasicPlugin plugin;
  ScratchDir out;
  auto result = plugin.generate(parse(R"({"appConfig": {"appName": "Empty"}})"), out.path());
  ASSERT_TRUE(result);
  EXPECT_EQ(result->files_written, (Paths{"js/common.js", "css/global-list.css", "index.html", "app-start.bat"}));
  // With no pages, the landing page shows a placeholder text and the start script falls back to
  // port 8080.
  EXPECT_NE(out.read("index.html").find("No pages configured."), std::string::npos);
  EXPECT_NE(out.read("app-start.bat").find("npx serve . -l 8080"), std::string::npos);
}

// JSON null where a setting is optional takes the setting's default, like an absent member,
// and odd shapes of optional lists render as empty lists.
TEST(BasicOperations, NullSettingsTakeTheirDefaults) {
  VanillaJsBasicPlugin plugin;
  ScratchDir out;
  auto result = plugin.generate(fixture("null_settings.json"), out.path());
  ASSERT_TRUE(result) << load_failed_message(result.error());
  // A null port, null number format and null icons take the same defaults as absent members: 8080,
  // en-US, and no "icon-none" on the landing page, while page a gets the table icon.
  EXPECT_NE(out.read("app-start.bat").find("npx serve . -l 8080\n"), std::string::npos);
  EXPECT_NE(out.read("js/common.js").find("var NUMBER_LOCALE = 'en-US';"), std::string::npos);
  EXPECT_EQ(out.read("index.html").find("icon-none"), std::string::npos);
  EXPECT_NE(out.read("a.html").find("<i class=\"icon icon-table icon-xl\"></i>"), std::string::npos);

  // statusFilter.options null: the select holds "All" alone.
  const std::string a = out.read("a.html");
  const std::size_t status = a.find("id=\"filter-status\"");
  ASSERT_NE(status, std::string::npos);
  // This takes the text between the end of the select's opening tag and </select>; it must be the
  // "All" option alone, with the template's indentation.
  EXPECT_EQ(a.substr(a.find('>', status) + 1, a.find("</select>", status) - a.find('>', status) - 1),
            "\n                                <option value=\"\">All</option>\n                            ");

  // A status filter switched on with "true" (text) shows the group but has no settings.
  const std::string b = out.read("b.html");
  // The label text before the colon is empty, and the script filters on an empty key.
  EXPECT_NE(b.find("<label class=\"filter-label\" for=\"filter-status\">:</label>"), std::string::npos);
  EXPECT_NE(out.read("js/b.js").find("where.push({ key: \"\", value: statusValue });"), std::string::npos);
}

TEST(BasicOperations, StylesheetIsCopiedByteForByte) {
  VanillaJsBasicPlugin plugin;
  ScratchDir out;
  // A default JsonValue is enough to generate the shared files.
  ASSERT_TRUE(plugin.generate_shared_files(JsonValue(), out.path()));
  const std::string source = basic_test::read_file(std::filesystem::path(MD_BASIC_ASSET_TREE) / "css/global-list.css");
  // Both would compare equal if both were empty, so a non-empty source is required first.
  ASSERT_FALSE(source.empty());
  EXPECT_EQ(out.read("css/global-list.css"), source);
}

TEST(BasicOperations, PageWithoutTextIdFailsBeforeTouchingTheDisk) {
  VanillaJsBasicPlugin plugin;
  ScratchDir out;
  for (const char* page : {R"({"pageId": 7, "fields": []})", R"("orders")", R"({})"}) {
    // A numeric pageId, a page that is a plain string and an empty object all fail with the same
    // message. The empty folder afterwards shows nothing was written or archived.
    auto result = plugin.generate_page_files(JsonValue(), parse(page), out.path());
    ASSERT_FALSE(result) << page;
    EXPECT_EQ(load_failed_message(result.error()), "page.pageId missing");
  }
  EXPECT_TRUE(std::filesystem::is_empty(out.path()));
}

TEST(BasicOperations, RenderFailureKeepsThePreviousPageFiles) {
  VanillaJsBasicPlugin plugin;
  ScratchDir out;
  JsonValue payload = fixture("two_pages.json");
  ASSERT_TRUE(plugin.generate(payload, out.path()));
  const std::string old_html = out.read("orders.html");
  const std::string old_js = out.read("js/orders.js");

  (*payload.get("pages")->get_array())[1].as_object().set("primaryKey", 42);
  auto result = plugin.generate(payload, out.path());
  ASSERT_FALSE(result);
  const std::string message = load_failed_message(result.error());
  EXPECT_EQ(message.rfind("render 'page.html.j2' failed: ", 0), 0u) << message;
  EXPECT_NE(message.find("snake_to_kebab filter expects a string"), std::string::npos) << message;

  // The failing page was not moved aside: its previous files are where they were.
  EXPECT_EQ(out.read("orders.html"), old_html);
  EXPECT_EQ(out.read("js/orders.js"), old_js);
  // Archiving happens only after a page renders, so a failed render leaves the old files in place
  // with no archive.
  EXPECT_FALSE(out.exists("orders.html.archive.000"));
  EXPECT_FALSE(out.exists("js/orders.js.archive.000"));
  // The page before it was generated (and archived) as usual.
  EXPECT_TRUE(out.exists("customers.html.archive.000"));
}

TEST(BasicOperations, ScriptRenderFailureNamesTheScriptTemplate) {
  VanillaJsBasicPlugin plugin;
  ScratchDir out;
  // generate_page_files does not run validate first, so this page reaches rendering and fails in
  // the script template.
  auto result = plugin.generate_page_files(
      parse(R"({"appConfig": {}})"),
      parse(R"({"pageId": "p", "pageTitle": "P", "apiPath": "p", "primaryKey": "id", "fields": [{"name": "id"}]})"),
      out.path());
  ASSERT_FALSE(result);
  EXPECT_EQ(load_failed_message(result.error()).rfind("render 'page.js.j2' failed: ", 0), 0u)
      << load_failed_message(result.error());
  // The page's HTML is not on disk either, although its script was the template that failed.
  EXPECT_FALSE(out.exists("p.html"));
}

}  // namespace
}  // namespace mivora
