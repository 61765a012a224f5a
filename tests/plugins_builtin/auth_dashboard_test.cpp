// Dashboard pages of vanilla-js-auth: the config the page script carries and its text, the
// navigation hint, and the page step's files, order, archives, sign-in guard and escaping.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "auth_test_support.h"
#include "basic_test_support.h"
#include "json/json_value.h"
#include "plugins/builtin/vanilla_js_auth/vanilla_js_auth.h"
#include "plugins/builtin/vanilla_js_auth/vanilla_js_auth_dashboard.h"

namespace mivora {
namespace {

using basic_test::parse;
using basic_test::ScratchDir;
using Texts = std::vector<std::string>;

using auth_test::message_of;

using basic_test::keys_of;

// One row holding a single progress widget bound to the data source main.
const char* const kRows = R"([{"columns": [{"colSpan": {"base": 12}, "widgets": [{"widgetId": "w1",
    "widgetType": "progress", "title": "Goal", "dataSource": "main"}]}]}])";

// A dashboard page with id dash and the main data source. `members` is appended after rows as
// further page members.
std::string dash_page(const std::string& members = "") {
  return std::string(R"({"pageId": "dash", "pageType": "dashboard", "pageTitle": "Sales",
                         "dataSources": {"main": {"url": "http://localhost:3000/api/dash"}}, "rows": )") +
         kRows + (members.empty() ? "" : ", " + members) + "}";
}

// Returns parsed JSON. `page` becomes the only entry of pages, and `extra` adds top-level members
// such as homepage, navigation or auth.
JsonValue payload_with(const std::string& page, const std::string& extra = "") {
  return parse(R"({"appConfig": {"appName": "Shop"}, "pages": [)" + page + "]" + (extra.empty() ? "" : ", " + extra) +
               "}");
}

TEST(AuthDashboardConfig, CarriesSevenMembersInThePagesOwnOrder) {
  struct Case {
    std::string page;
    Texts keys;
  };
  // Only pageId, pageTitle, pageSubtitle, pageSubject, pageIcon, dataSources and rows are kept, in
  // the order the page lists them. pageType, pageGroup, fields and unknown members are dropped,
  // and a page with none of the seven yields an empty object.
  const Case cases[] = {
      {R"({"pageTitle": "T", "rows": [], "pageType": "dashboard", "pageId": "d", "dataSources": {}})",
       {"pageTitle", "rows", "pageId", "dataSources"}},
      {R"({"pageGroup": ["G"], "pageSubject": "S", "pageIcon": "i", "extra": 1, "pageSubtitle": "u", "pageId": "d",
           "fields": [], "dataSources": {}, "rows": [], "pageTitle": "T"})",
       {"pageSubject", "pageIcon", "pageSubtitle", "pageId", "dataSources", "rows", "pageTitle"}},
      {R"({"pageType": "dashboard"})", {}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(keys_of(auth_dashboard::build_dashboard_config(parse(c.page))), c.keys) << c.page;
  // Values are copied whatever their kind.
  const JsonValue odd = auth_dashboard::build_dashboard_config(parse(R"({"rows": "none", "pageTitle": 7})"));
  EXPECT_EQ(odd.get("rows")->as_string(), "none");
  // A page that is not an object yields an empty config rather than an error.
  EXPECT_EQ(auth_dashboard::build_dashboard_config(parse("[1]")).as_object().size(), 0u);
}

TEST(AuthDashboardConfig, TextHasFourSpaceIndentsAndNoFinalLineEnd) {
  const JsonValue config = auth_dashboard::build_dashboard_config(
      parse(R"({"pageId": "d", "rows": [], "dataSources": {"a": {"url": "u", "n": [1, -2, 2.5], "e": {}}},
                "pageTitle": "Penjualan \u00e9 \"q\""})"));
  EXPECT_EQ(auth_dashboard::serialize_dashboard_config(config),
            "{\n"
            "    \"pageId\": \"d\",\n"
            "    \"rows\": [],\n"
            "    \"dataSources\": {\n"
            "        \"a\": {\n"
            "            \"url\": \"u\",\n"
            "            \"n\": [\n"
            "                1,\n"
            "                -2,\n"
            "                2.5\n"
            "            ],\n"
            "            \"e\": {}\n"
            "        }\n"
            "    },\n"
            "    \"pageTitle\": \"Penjualan \xC3\xA9 \\\"q\\\"\"\n"
            "}");
}

TEST(AuthDashboardConfig, NavigationHintNamesThePageItsLabelAndIcon) {
  // Shared middle of every hint; the example navigation entry follows it.
  const std::string tail =
      R"(. Add a navigation entry to app-config.json (or its 'navigation' block) so it appears in the sidebar, for example: )";
  struct Case {
    std::string page;
    std::string example;
  };
  // The label falls back to the page id and the icon to chart-pie-simple when either is missing,
  // null or not a string, so pageTitle 5 gives the label dash.
  const Case cases[] = {
      {R"({"pageTitle": "Sales", "pageIcon": "chart"})",
       R"({ "pageRef": "dash", "label": "Sales", "icon": "chart", "type": "page" })"},
      {"{}", R"({ "pageRef": "dash", "label": "dash", "icon": "chart-pie-simple", "type": "page" })"},
      {R"({"pageTitle": 5, "pageIcon": null})",
       R"({ "pageRef": "dash", "label": "dash", "icon": "chart-pie-simple", "type": "page" })"},
      // Inserted as they are, without JSON escaping.
      {R"({"pageTitle": "A \"B\""})",
       R"({ "pageRef": "dash", "label": "A "B"", "icon": "chart-pie-simple", "type": "page" })"},
  };
  for (const Case& c : cases) {
    // The hint names the id passed in, not one read from the page, as the {} case shows.
    EXPECT_EQ(auth_dashboard::navigation_hint(parse(c.page), "dash"),
              "Dashboard page 'dash' generated" + tail + c.example)
        << c.page;
  }
}

TEST(AuthDashboardPage, WritesThePageAndItsScriptWithTheHomepageBetween) {
  const VanillaJsAuthPlugin plugin;
  struct Case {
    std::string extra;
    Texts paths;
  };
  // index.html is written only when homepage names this page, and it is listed between the page
  // and its script.
  const Case cases[] = {
      {"", {"dash.html", "js/dash.js"}},
      {R"("homepage": "dash")", {"dash.html", "index.html", "js/dash.js"}},
      {R"("homepage": "other")", {"dash.html", "js/dash.js"}},
  };
  for (const Case& c : cases) {
    ScratchDir out;
    const JsonValue payload = payload_with(dash_page(), c.extra);
    // The whole payload and the page entry are passed separately. The page is taken from the same
    // parsed payload.
    auto written = plugin.generate_page_files(payload, payload.get("pages")->as_array()[0], out.path());
    ASSERT_TRUE(written) << message_of(written.error());
    EXPECT_EQ(*written, c.paths) << c.extra;
    for (const std::string& path : c.paths) EXPECT_TRUE(out.exists(path)) << path;
  }
}

TEST(AuthDashboardPage, HintOnlyWhenNoNavigationEntryLeadsToThePage) {
  const VanillaJsAuthPlugin plugin;
  struct Case {
    std::string extra;
    bool hint;
  };
  // A navigation item with pageRef dash removes the hint, even as a group child without type page.
  // An item for another page does not.
  const Case cases[] = {
      {"", true},
      {R"("navigation": {"items": [{"type": "page", "pageRef": "other"}]})", true},
      {R"("navigation": {"items": [{"type": "group", "label": "Reports", "children": [{"pageRef": "dash"}]}]})", false},
      {R"("navigation": {"items": [{"pageRef": "dash", "type": "page"}]})", false},
  };
  for (const Case& c : cases) {
    ScratchDir out;
    // The full generation is run because its result carries the warnings where the hint appears.
    auto result = plugin.generate(payload_with(dash_page(), c.extra), out.path());
    ASSERT_TRUE(result) << message_of(result.error());
    EXPECT_EQ(result->warnings.size(), c.hint ? 1u : 0u) << c.extra;
    if (c.hint && !result->warnings.empty()) {
      // rfind from position 0 checks that the warning starts with this text.
      EXPECT_EQ(result->warnings[0].rfind("Dashboard page 'dash' generated.", 0), 0u);
    }
  }
}

TEST(AuthDashboardPage, SignInGuardAndScriptsFollowAuth) {
  const VanillaJsAuthPlugin plugin;
  // Runs once without auth and once with it, to compare the guard and the auth script.
  for (const bool auth : {false, true}) {
    ScratchDir out;
    // `auth` counts by its presence, whatever its value.
    const JsonValue payload = payload_with(dash_page(), auth ? R"("auth": null)" : "");
    auto written = plugin.generate_page_files(payload, payload.get("pages")->as_array()[0], out.path());
    ASSERT_TRUE(written) << message_of(written.error());
    const std::string script = out.read("js/dash.js");
    const std::string html = out.read("dash.html");
    // The early return through requireLogin and the auth.js tag appear only when auth is present.
    EXPECT_EQ(script.find("if (!requireLogin()) return;") != std::string::npos, auth);
    EXPECT_EQ(html.find(R"(<script src="js/auth.js"></script>)") != std::string::npos, auth);
    // The dashboard starts on the sidebar:loaded event with the embedded config.
    EXPECT_NE(script.find("document.addEventListener('sidebar:loaded', function () {\n"
                          "        Dashboard.init(DASHBOARD_CONFIG);"),
              std::string::npos);
    // The runtimes and the page script come last, in this order.
    const std::string scripts = R"(    <script src="js/common.js"></script>
    <script src="js/dashboard-grid-runtime.js"></script>
    <script src="js/dashboard-runtime.js"></script>
    <script src="js/dash.js"></script>
</body>)";
    EXPECT_NE(html.find(scripts), std::string::npos) << html;
    EXPECT_NE(html.find(R"(<div id="dashboard_widgets"></div>)"), std::string::npos);
    // The syntax check with node runs only where node can be found; elsewhere this part is
    // skipped.
    if (basic_test::node_available()) {
      const auto check = basic_test::node_check_file(out.path() / "js/dash.js");
      EXPECT_EQ(check.exit_code, 0) << check.output;
    }
  }
}

TEST(AuthDashboardPage, PayloadTextsAreEscapedForTheirPlaces) {
  const VanillaJsAuthPlugin plugin;
  ScratchDir out;
  // The payload texts hold markup, quotes and a closing script tag. auth is present but empty.
  const JsonValue payload = payload_with(
      R"({"pageId": "dash", "pageType": "dashboard", "pageTitle": "</script><b>Sales & Co</b>",
          "pageSubtitle": "\"sub\"", "dataSources": {}, "rows": []})",
      R"("auth": {}, "appConfig": {"appName": "<i>Shop</i>"})");
  auto written = plugin.generate_page_files(payload, payload.get("pages")->as_array()[0], out.path());
  ASSERT_TRUE(written) << message_of(written.error());
  const std::string html = out.read("dash.html");
  // In HTML, the title and heading are entity-escaped, with '/' as &#x2f;, and the title appends
  // the escaped app name after " - ".
  EXPECT_NE(
      html.find(
          "<title>&lt;&#x2f;script&gt;&lt;b&gt;Sales &amp; Co&lt;&#x2f;b&gt; - &lt;i&gt;Shop&lt;&#x2f;i&gt;</title>"),
      std::string::npos)
      << html;
  EXPECT_NE(html.find(R"(<h1 class="page-heading">&lt;&#x2f;script&gt;&lt;b&gt;Sales &amp; Co&lt;&#x2f;b&gt;</h1>)"),
            std::string::npos);
  EXPECT_NE(html.find(R"(<p class="page-subtitle">&quot;sub&quot;</p>)"), std::string::npos);
  // No raw tag from the payload reaches the page.
  EXPECT_EQ(html.find("<b>"), std::string::npos);
  // In the script the title is a JSON string that cannot close a script element.
  EXPECT_NE(out.read("js/dash.js").find(R"("pageTitle": "<\/script><b>Sales & Co<\/b>")"), std::string::npos);
}

TEST(AuthDashboardPage, EarlierFilesAreArchivedAndAMissingIdFails) {
  const VanillaJsAuthPlugin plugin;
  struct Case {
    Texts existing;
    Texts archived;
  };
  // Only files that already exist are archived. A first archive gets .000 and keeps the old text.
  const Case cases[] = {
      {{"dash.html", "js/dash.js"}, {"dash.html.archive.000", "js/dash.js.archive.000"}},
      {{"js/dash.js"}, {"js/dash.js.archive.000"}},
  };
  for (const Case& c : cases) {
    ScratchDir out;
    for (const std::string& path : c.existing) basic_test::write_file(out.path() / path, "old");
    // generate_scoped with a form scope for dash reports the archived paths in its result.
    auto result = plugin.generate_scoped(payload_with(dash_page()), out.path(), GenerateScope::form("dash"));
    ASSERT_TRUE(result) << message_of(result.error());
    EXPECT_EQ(result->archived, c.archived);
    for (const std::string& path : c.archived) EXPECT_EQ(out.read(path), "old");
  }

  ScratchDir out;
  // A missing pageId and a numeric pageId fail with the same message.
  for (const char* page : {R"({"pageType": "dashboard"})", R"({"pageType": "dashboard", "pageId": 3})"}) {
    auto result = plugin.generate_page_files(payload_with(page), parse(page), out.path());
    ASSERT_FALSE(result) << page;
    EXPECT_EQ(message_of(result.error()), "Dashboard page is missing required 'pageId' field");
  }
  // The failed calls wrote nothing at all, not even the js folder.
  EXPECT_TRUE(std::filesystem::is_empty(out.path()));
}

}  // namespace
}  // namespace mivora
