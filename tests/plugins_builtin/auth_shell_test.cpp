// The application shell of vanilla-js-auth as its generation steps write it: the configuration
// script, the common script (run under node with a page stand-in), the session script, the
// sidebar fragment, the landing page, the start script and the project scaffold.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "auth_test_support.h"
#include "basic_test_support.h"
#include "embedded/builtin_shared_templates.h"
#include "output/embedded_folder.h"
#include "plugins/builtin/vanilla_js_auth/vanilla_js_auth.h"

namespace mivora {
namespace {

namespace fs = std::filesystem;
using basic_test::parse;
using basic_test::ScratchDir;
using test_support::contains;
using test_support::in_order;
using Texts = std::vector<std::string>;

using auth_test::message_of;
using auth_test::with_theme;

// A bare member fragment rather than a whole object, meant to be passed as `extra` to payload().
// Its authApiUrl comes out in the configuration script under the name authBaseUrl.
constexpr const char* kAuth = R"("auth": {"appCode": "SHOP", "authApiUrl": "http://localhost:4000/auth",
                                          "idleTimeoutMinutes": 15})";
// The single page "orders" that every payload() carries. The sidebar and landing-page helpers
// append further pages after it.
constexpr const char* kPage = R"({"pageId": "orders", "pageTitle": "Orders", "primaryKey": "id", "displayField": "n",
                                  "apiPath": "orders", "fields": [{"name": "n", "inTable": true}]})";

// A payload with the app settings `app_config` (members inside appConfig) and the top-level
// members `extra`.
std::string payload(const std::string& extra = "", const std::string& app_config = "") {
  return R"({"appConfig": {"appName": "Shop", "apiBaseUrl": "http://localhost:3000/api")" +
         (app_config.empty() ? "" : ", " + app_config) + R"(}, "pages": [)" + kPage + "]" +
         (extra.empty() ? "" : ", " + extra) + "}";
}

// The shared files of `payload_text` in `out`.
void write_shared(const ScratchDir& out, const std::string& payload_text) {
  // A fresh plugin object for each write, so no state carries over from an earlier case.
  const VanillaJsAuthPlugin plugin;
  auto written = plugin.generate_shared_files(parse(payload_text), out.path());
  // A fatal assertion here only returns from this helper. The calling test keeps running and may
  // then read files that were never written; the failure message still names the error.
  ASSERT_TRUE(written) << message_of(written.error());
}

// Runs `scripts` (files of `out`, in order) and then `body` under node; returns what it printed.
std::string run_scripts(const ScratchDir& out, const Texts& scripts, const std::string& body,
                        const std::string& prelude = "") {
  std::string program = prelude;
  // The newline between files stops the last line of one script from running into the first line
  // of the next.
  for (const std::string& script : scripts) program += out.read(script) + "\n";
  const auto run = test_support::run_node(program + body);
  // A non-zero exit is recorded, but the output is still returned so the caller's comparison
  // reports what node printed.
  EXPECT_EQ(run.exit_code, 0) << run.output;
  return run.output;
}

// Just enough of a page for js/common.js to load: its ready block is never run.
constexpr const char* kPageStandIn = R"(
global.window = global;
global.location = { pathname: '/index.html', href: '' };
global.document = { addEventListener: function () {}, getElementById: function () { return null; },
                    querySelectorAll: function () { return []; } };
global.$ = function () { return { ready: function () {}, on: function () {} }; };
)";

// js/config.js must define APP_CONFIG holding only the members the payload supplies. Each case
// compares the JSON of APP_CONFIG with the expected text, so both member order and value types
// count.
TEST(AuthShell, ConfigHoldsTheMembersThatApplyAsLiterals) {
  SKIP_WITHOUT_NODE();
  struct Case {
    std::string payload;
    const char* expected;
  };
  // The second case fixes the member order: apiKey and liveSyncUrl follow idleTimeoutMinutes.
  // Without auth, only apiBaseUrl is written.
  const Case cases[] = {
      {payload(kAuth),
       R"({"appCode":"SHOP","authBaseUrl":"http://localhost:4000/auth","apiBaseUrl":"http://localhost:3000/api","idleTimeoutMinutes":15})"},
      {payload(std::string(kAuth) + R"(, "liveSync": {"url": "ws://localhost:3001/sync"})", R"("apiKey": "k-1")"),
       R"({"appCode":"SHOP","authBaseUrl":"http://localhost:4000/auth","apiBaseUrl":"http://localhost:3000/api","idleTimeoutMinutes":15,"apiKey":"k-1","liveSyncUrl":"ws://localhost:3001/sync"})"},
      {payload(), R"({"apiBaseUrl":"http://localhost:3000/api"})"},
      // The key of liveSync serves when appConfig has none; liveSync without url gives "".
      {payload(R"("liveSync": {"apiKey": "from-sync"})"),
       R"({"apiBaseUrl":"http://localhost:3000/api","apiKey":"from-sync","liveSyncUrl":""})"},
      {R"({"appConfig": {"apiBaseUrl": "http://h/api?a=1&b=2"}})", R"({"apiBaseUrl":"http://h/api?a=1&b=2"})"},
      // Texts that would end a string or the script stay texts; an idle limit that is not a
      // number is written as the text it is, never as script.
      {R"x({"appConfig": {"apiBaseUrl": "x'</script><b>\"\\"}, "auth": {"appCode": "A&B", "authApiUrl": "u",
          "idleTimeoutMinutes": "1; alert(1)"}})x",
       R"x({"appCode":"A&B","authBaseUrl":"u","apiBaseUrl":"x'</script><b>\"\\","idleTimeoutMinutes":"1; alert(1)"})x"},
      // auth present but null: the members are there, empty.
      {R"({"appConfig": {"apiBaseUrl": "a"}, "auth": null})",
       R"({"appCode":"","authBaseUrl":"","apiBaseUrl":"a","idleTimeoutMinutes":0})"},
  };
  // Each case gets its own scratch directory, so files from the previous case cannot satisfy this
  // one.
  for (const Case& c : cases) {
    ScratchDir out;
    write_shared(out, c.payload);
    EXPECT_EQ(run_scripts(out, {"js/config.js"}, "console.log(JSON.stringify(APP_CONFIG));\n"),
              std::string(c.expected) + "\n")
        << c.payload;
    // The parsed value may still hold "</script", as the hostile case does, but the raw file text
    // must not. The literal has to be written with that sequence escaped while parsing back to the
    // same string.
    EXPECT_FALSE(contains(out.read("js/config.js"), "</script")) << c.payload;
  }
}

// node_check_file only syntax-checks each script. The session script must also be a byte-for-byte
// copy of the embedded auth.js.j2 template.
TEST(AuthShell, ScriptsParseAndTheSessionScriptIsItsTemplate) {
  SKIP_WITHOUT_NODE();
  // The load result is dereferenced without a check, so this test needs the template to be
  // embedded.
  const std::string source = *load_embedded_text(embedded::builtin_shared_templates(), "auth.js.j2");
  // The two loops give four payloads: with or without sign-in, each with or without an apiKey in
  // appConfig.
  for (const std::string& extra : {std::string(), std::string(kAuth)}) {
    for (const char* app_config : {"", R"("apiKey": "k")"}) {
      const VanillaJsAuthPlugin plugin;
      ScratchDir out;
      const JsonValue p = parse(payload(extra, app_config));
      ASSERT_TRUE(plugin.generate_shared_files(p, out.path()));
      // Both generation steps run, because js/login.js is checked as well and these tests only
      // find it after app generation with sign-in.
      ASSERT_TRUE(plugin.generate_app_files(p, out.path()));
      Texts scripts = {"js/config.js", "js/common.js"};
      // The session and login scripts are checked only when sign-in is configured.
      if (!extra.empty()) scripts.insert(scripts.end(), {"js/auth.js", "js/login.js"});
      for (const std::string& script : scripts) {
        const auto check = basic_test::node_check_file(out.path() / script);
        EXPECT_EQ(check.exit_code, 0) << script << " " << extra << app_config << "\n" << check.output;
      }
      if (!extra.empty()) {
        EXPECT_EQ(out.read("js/auth.js"), source);
      }
    }
  }
}

// This test only searches the generated text, so it runs even where node is absent.
TEST(AuthShell, CommonScriptCarriesWhatItsPayloadNeeds) {
  struct Case {
    const char* name;
    std::string payload;
    Texts present;
    Texts absent;
  };
  // With sign-in the script carries the bearer-token and 401 handling and not renderKvqAuthUser.
  // Without sign-in it has no $.ajaxSetup at all. With only an apiKey, ajaxSetup sends the
  // x-api-key header but no Bearer token and no 401 check.
  const Case cases[] = {
      {"auth",
       payload(kAuth),
       {"function requireLogin()", "function requirePermission(", "function renderUserInfo()",
        "function handleLogout()", "xhr.status === 401", "'Bearer ' + token",
        "startIdleTimer(APP_CONFIG.idleTimeoutMinutes)"},
       {"function renderKvqAuthUser()", "x-api-key"}},
      {"no auth",
       payload(),
       {"function renderKvqAuthUser()", "function loadSidebar()", "function setSidebarActiveState("},
       {"function requireLogin()", "function requirePermission(", "function handleLogout()", "xhr.status === 401",
        "$.ajaxSetup", "startIdleTimer"}},
      {"api key only",
       payload("", R"("apiKey": "k")"),
       {"$.ajaxSetup", "xhr.setRequestHeader('x-api-key', APP_CONFIG.apiKey)"},
       {"Bearer", "xhr.status === 401"}},
  };
  for (const Case& c : cases) {
    ScratchDir out;
    write_shared(out, c.payload);
    const std::string common = out.read("js/common.js");
    for (const std::string& text : c.present) EXPECT_TRUE(contains(common, text)) << c.name << ": " << text;
    for (const std::string& text : c.absent) EXPECT_FALSE(contains(common, text)) << c.name << ": " << text;
    // The sidebar goes in through innerHTML, so a script tag in it is not run a second time.
    EXPECT_TRUE(contains(common, "sidebarEl.innerHTML = html;")) << c.name;
  }
}

// These cases run config.js and common.js under node and call the number and escaping helpers
// directly. The value of numberFormat is spliced in as raw JSON, so "null" and "{}" are JSON
// texts, not strings.
TEST(AuthShell, NumberHelpersAndEscapingInNode) {
  SKIP_WITHOUT_NODE();
  struct Case {
    const char* number_format;  // appConfig.numberFormat
    const char* body;
    const char* expected;
  };
  // For example, with numberFormat null the defaults are en-US with 0 decimals, so
  // formatNumber(1250456.99) rounds to "1,250,457", while an explicit count of 2 keeps
  // "1,250,456.99". The de-DE case shows parseNumber inverting formatCurrency, including the sign.
  const Case cases[] = {
      {R"({"locale": "id-ID", "decimalPlaces": 2})",
       "console.log(JSON.stringify([formatNumber(1250456.99), formatCurrency(1250456.99), parseNumber('1.250.456,99'),"
       " parseNumber('Rp 1.250.456,99'), THOUSAND_SEP, DECIMAL_SEP]));",
       R"(["1.250.456,99","Rp 1.250.456,99",1250456.99,1250456.99,".",","])"},
      {"null",
       "console.log(JSON.stringify([formatNumber(1250456.99, 2), formatNumber(1250456.99), NUMBER_LOCALE, "
       "CURRENCY_PREFIX, NUMBER_DP_DEFAULT, parseNumber('1,250,456.99')]));",
       R"(["1,250,456.99","1,250,457","en-US","Rp ",0,1250456.99])"},
      {R"({"locale": "de-DE", "currencyPrefix": "EUR ", "decimalPlaces": 2})",
       "console.log(JSON.stringify([formatCurrency(-1234.5), parseNumber(formatCurrency(-1234.5)), DECIMAL_SEP]));",
       R"(["EUR -1.234,50",-1234.5,","])"},
      // Members of the wrong kind, or null, take the defaults; a count the formatter refuses too.
      {R"({"locale": null, "currencyPrefix": 5, "decimalPlaces": "2"})",
       "console.log(JSON.stringify([NUMBER_LOCALE, CURRENCY_PREFIX, NUMBER_DP_DEFAULT]));", R"(["en-US","Rp ",0])"},
      {R"({"decimalPlaces": 99})", "console.log(NUMBER_DP_DEFAULT);", "0"},
      {"{}",
       "console.log(JSON.stringify([formatNumber(0), formatCurrency(0), formatNumber(null), formatNumber(''),"
       " formatNumber(NaN), formatNumber(false), formatCurrency(undefined), parseNumber(''), parseNumber('x')]));",
       R"(["0","Rp 0","","","","","",0,0])"},
      {"{}",
       "console.log(JSON.stringify([escapeHtml(0), escapeHtml(false), escapeHtml(null), escapeHtml(''),"
       " escapeHtml('<a href=\"x\">Tom & Jerry\\'s</a>')]));",
       R"(["0","false","","","&lt;a href=&quot;x&quot;&gt;Tom &amp; Jerry&#39;s&lt;/a&gt;"])"},
  };
  for (const Case& c : cases) {
    ScratchDir out;
    // kAuth is always added, so every case runs the sign-in variant of common.js.
    write_shared(out, payload(kAuth, std::string(R"("numberFormat": )") + c.number_format));
    EXPECT_EQ(run_scripts(out, {"js/config.js", "js/common.js"}, std::string(c.body) + "\n", kPageStandIn),
              std::string(c.expected) + "\n")
        << c.number_format << " " << c.body;
  }
}

// The sidebar fragment for a navigation model, with or without sign-in.
std::string sidebar_for(const std::string& navigation, const std::string& extra = kAuth) {
  // The pages are orders plus a, b, c and index, all with the fields navigation refers to, so any
  // pageRef used in the tests resolves. Passing `extra` replaces kAuth, which turns sign-in off.
  ScratchDir out;
  std::string pages = R"([)" + std::string(kPage);
  for (const char* id : {"a", "b", "c", "index"})
    pages += std::string(R"(, {"pageId": ")") + id + R"(", "pageTitle": ")" + id + R"(", "primaryKey": "id",
             "displayField": "n", "apiPath": "x", "fields": [{"name": "n"}]})";
  pages += "]";
  // The ampersand in appName checks that the brand name is HTML-escaped.
  std::string text = R"({"appConfig": {"appName": "Shop & Co"}, "pages": )" + pages;
  // An empty `navigation` leaves the navigation member out entirely rather than writing an empty
  // item list.
  if (!navigation.empty()) text += R"(, "navigation": {"items": )" + navigation + "}";
  if (!extra.empty()) text += ", " + extra;
  write_shared(out, text + "}");
  return out.read("sidebar.html");
}

// A flat list of page items gives a plain menu, while a separator or group switches to the KTMenu
// container. A pageRef to index at any depth drops the fixed Dashboard entry. With no navigation
// every page is listed, index included, so there is no Dashboard either.
TEST(AuthShell, SidebarMenuFollowsTheNavigation) {
  const std::string kMenu = R"(id="kt_app_sidebar_menu" data-kt-menu="true" data-kt-menu-expand="false")";
  const std::string kDashboard = R"(<span class="menu-title">Dashboard</span>)";
  struct Case {
    const char* name;
    std::string navigation;
    bool menu;       // the KTMenu container
    bool dashboard;  // the fixed Dashboard entry
  };
  const Case cases[] = {
      {"pages only", R"([{"type": "page", "pageRef": "a", "label": "A"}, {"pageRef": "b", "label": "B"}])", false,
       true},
      {"a separator", R"([{"pageRef": "a", "label": "A"}, {"type": "separator"}])", true, true},
      {"a group", R"([{"type": "group", "label": "G", "children": [{"pageRef": "a", "label": "A"}]}])", true, true},
      {"index at depth 2",
       R"([{"type": "group", "label": "G", "children": [{"type": "group", "label": "H",
           "children": [{"pageRef": "index", "label": "Home"}]}]}])",
       true, false},
      {"no navigation: every page, index among them", "", false, false},
  };
  for (const Case& c : cases) {
    const std::string html = sidebar_for(c.navigation);
    EXPECT_EQ(contains(html, kMenu), c.menu) << c.name << "\n" << html;
    // This checks that no other data-kt-menu attribute appears in the plain menu, beyond the
    // container string itself.
    EXPECT_EQ(contains(html, "data-kt-menu"), c.menu) << c.name;
    EXPECT_EQ(contains(html, kDashboard), c.dashboard) << c.name << "\n" << html;
  }

  // The group has an icon and a badge with a colour. Its child has no icon, so it gets a bullet,
  // and its badge falls back to badge-primary. The top-level item c has no icon, so it gets
  // ki-element-2 instead of a bullet.
  const std::string nested = sidebar_for(
      R"([{"type": "group", "label": "Sales", "icon": "basket", "badge": "3", "badgeColor": "success",
           "children": [{"pageRef": "a", "label": "A <1>", "badge": "new"}]},
          {"pageRef": "b", "label": "B", "icon": "chart"}, {"pageRef": "c", "label": "C"}])");
  for (
      const char* part :
      {R"(<span class="menu-icon"><i class="ki-outline ki-basket fs-2"></i></span><span class="menu-title">Sales</span><span class="badge badge-success ms-2">3</span><span class="menu-arrow"></span>)",
       R"(<div class="menu-sub menu-sub-accordion">)",
       R"(<a class="menu-link" href="a.html"><span class="menu-bullet"><span class="bullet bullet-dot"></span></span><span class="menu-title">A &lt;1&gt;</span><span class="badge badge-primary ms-2">new</span></a>)",
       R"(<a class="menu-link" href="b.html"><span class="menu-icon"><i class="ki-outline ki-chart fs-2"></i></span>)",
       R"(<a class="menu-link" href="c.html"><span class="menu-icon"><i class="ki-outline ki-element-2 fs-2"></i></span>)",
       R"(<span class="app-sidebar-brand-name">Shop &amp; Co</span>)", R"(<div id="sidebar-user-info"></div>)"})
    EXPECT_TRUE(contains(nested, part)) << part << "\n" << nested;
  // Items appear in navigation order, group first.
  EXPECT_TRUE(in_order(nested, {"Sales", "href=\"b.html\"", "href=\"c.html\""}));

  // Without sign-in: the version stands in the footer and no item carries a permission.
  const std::string plain =
      sidebar_for(R"([{"pageRef": "a", "label": "A"}])", R"("permissions": {"a": {"read": "a.read"}})");
  EXPECT_TRUE(
      contains(plain, R"(<div id="sidebar-user-info"><span class="text-gray-500 fw-semibold fs-7">v1.0</span></div>)"))
      << plain;
  EXPECT_FALSE(contains(plain, "data-permission"));
}

// A page's read permission becomes data-permission. Permissions without read give an empty
// attribute; an empty entry, a different page's entry or a non-object permissions value gives
// none. The hostile case shows that the escaping also encodes "/" as &#x2f;.
TEST(AuthShell, SidebarPermissionOfEachPage) {
  struct Case {
    const char* permissions;
    const char* expected;  // the item's opening tag
  };
  const Case cases[] = {
      {R"({"a": {"read": "a.read", "create": "a.create"}})", R"(<div class="menu-item" data-permission="a.read">)"},
      {R"({"a": {"create": "a.create"}})", R"(<div class="menu-item" data-permission="">)"},
      {R"({"a": {}})", R"(<div class="menu-item">)"},
      {R"({"b": {"read": "b.read"}})", R"(<div class="menu-item">)"},
      {R"({"a": {"read": "\"><script>x</script>"}})",
       R"(<div class="menu-item" data-permission="&quot;&gt;&lt;script&gt;x&lt;&#x2f;script&gt;">)"},
      {"[]", R"(<div class="menu-item">)"},
  };
  for (const Case& c : cases) {
    const std::string html =
        sidebar_for(R"([{"pageRef": "a", "label": "A"}])", std::string(kAuth) + R"(, "permissions": )" + c.permissions);
    // The tag is located by finding a's link and then the nearest menu-item opening before it. The
    // tag runs up to the first '>' after that point.
    const std::size_t item = html.find(R"(href="a.html")");
    ASSERT_NE(item, std::string::npos) << html;
    const std::size_t open = html.rfind("<div class=\"menu-item\"", item);
    EXPECT_EQ(html.substr(open, html.find('>', open) + 1 - open), c.expected) << c.permissions;
  }
}

// The quick links flatten the navigation depth-first, skipping separators and groups, so the
// expected links are orders, a, b (nested two deep) and c. Labels come from navigation and are
// escaped. An item without an icon gets ki-element-2 at size fs-4.
TEST(AuthShell, LandingPageQuickLinks) {
  ScratchDir out;
  std::string pages = std::string("[") + kPage;
  for (const char* id : {"a", "b", "c"})
    pages += std::string(R"(, {"pageId": ")") + id + R"(", "primaryKey": "id", "displayField": "n", "apiPath": "x",
             "fields": [{"name": "n"}]})";
  write_shared(out, R"({"appConfig": {"appName": "Shop"}, "pages": )" + pages + R"(], "navigation": {"items": [
      {"pageRef": "orders", "label": "Orders", "icon": "basket"},
      {"type": "separator"},
      {"type": "group", "label": "Master", "children": [{"pageRef": "a", "label": "A"},
          {"type": "group", "label": "Deep", "children": [{"pageRef": "b", "label": "B", "icon": "star"}]}]},
      {"pageRef": "c", "label": "C & D"}]}})");
  const std::string html = out.read("index.html");
  Texts links;
  // For each button, the href is the last one before its class attribute, and the label is the
  // text from the closing </i> to the end of that line. A change in attribute order or line layout
  // therefore breaks this parsing.
  for (std::size_t at = html.find("class=\"btn btn-light-primary\""); at != std::string::npos;
       at = html.find("class=\"btn btn-light-primary\"", at + 1)) {
    const std::size_t href = html.rfind("href=\"", at) + 6;
    const std::size_t label = html.find("</i>", at) + 4;
    links.push_back(html.substr(href, html.find('"', href) - href) + " " +
                    html.substr(label, html.find("\n", label) - label));
  }
  EXPECT_EQ(links, (Texts{"orders.html Orders", "a.html A", "b.html B", "c.html C &amp; D"})) << html;
  EXPECT_TRUE(contains(html, "ki-outline ki-basket fs-4")) << html;
  EXPECT_TRUE(contains(html, "ki-outline ki-element-2 fs-4")) << html;
  EXPECT_TRUE(contains(html, "Select a module from the sidebar to get started.")) << html;

  // Without navigation items there is no row of buttons.
  ScratchDir bare;
  // An empty items list must produce no button row.
  write_shared(bare, R"({"appConfig": {"appName": "Shop"}, "pages": [], "navigation": {"items": []}})");
  EXPECT_FALSE(contains(bare.read("index.html"), "btn-light-primary"));
}

// The landing page loads auth.js and calls requireLogin() only with sign-in, and login.html exists
// only then. The login page loads config, auth and login scripts in that order, but neither
// common.js nor requireLogin.
TEST(AuthShell, ShellPagesLoadTheSessionScriptOnlyWithAuth) {
  for (const bool auth : {false, true}) {
    const VanillaJsAuthPlugin plugin;
    ScratchDir out;
    const JsonValue p = parse(payload(auth ? kAuth : ""));
    ASSERT_TRUE(plugin.generate_shared_files(p, out.path()));
    ASSERT_TRUE(plugin.generate_app_files(p, out.path()));
    const std::string index = out.read("index.html");
    EXPECT_EQ(contains(index, R"(<script src="js/auth.js"></script>)"), auth);
    EXPECT_EQ(contains(index, "requireLogin();"), auth);
    EXPECT_TRUE(in_order(index, {R"(<script src="js/config.js">)", R"(<script src="js/common.js">)"}));
    EXPECT_TRUE(contains(index, "<title>Dashboard - Shop</title>"));
    EXPECT_EQ(out.exists("login.html"), auth);
    if (!auth) continue;
    const std::string login = out.read("login.html");
    EXPECT_TRUE(contains(login, "<title>Login - Shop</title>"));
    EXPECT_FALSE(contains(login, "requireLogin"));
    EXPECT_FALSE(contains(login, "js/common.js"));
    EXPECT_TRUE(in_order(login, {"js/config.js", "js/auth.js", "js/login.js"}));
  }
}

// The whole batch file is compared, with \n line ends. An absent or null port falls back to 8080.
TEST(AuthShell, StartScriptServesTheConfiguredPort) {
  struct Case {
    const char* app_config;
    const char* port;
  };
  for (const Case& c : {Case{"", "8080"}, Case{R"("port": 9090)", "9090"}, Case{R"("port": null)", "8080"}}) {
    const VanillaJsAuthPlugin plugin;
    ScratchDir out;
    ASSERT_TRUE(plugin.generate_app_files(parse(payload("", c.app_config)), out.path()));
    EXPECT_EQ(out.read("app-start.bat"),
              std::string("@echo off\necho Starting application...\necho Open http://127.0.0.1:") + c.port +
                  "/index.html in your browser\nnpx serve . -l " + c.port + "\n")
        << c.app_config;
  }
}

// init writes the shell without pages: an existing index.html is replaced without an archive copy,
// while orders.html is left untouched. The expected file lists are built by with_theme from these
// two name lists, and files_written must match them in order.
TEST(AuthShell, InitWritesAProjectWithoutPages) {
  struct Case {
    std::string payload;
    Texts written;
  };
  const Texts with_auth = with_theme({"js/config.js", "js/auth.js", "js/common.js", "sidebar.html", "index.html"},
                                     {"login.html", "js/login.js", "app-start.bat"});
  const Texts without_auth = with_theme({"js/config.js", "js/common.js", "sidebar.html", "index.html"}, {"app-start.bat"});
  // Pages, navigation and permissions play no part in a new project.
  const std::string ignored = R"("navigation": {"items": [{"pageRef": "orders", "label": "Orders"}]},
                                 "permissions": {"orders": {"read": "orders.read"}}, "homepage": "orders")";
  // A payload that is not an object, such as "[1, 2]", still succeeds and is treated as having no
  // sign-in.
  const Case cases[] = {{payload(std::string(kAuth) + ", " + ignored), with_auth},
                        {payload(ignored), without_auth},
                        {"[1, 2]", without_auth}};
  for (const Case& c : cases) {
    const VanillaJsAuthPlugin plugin;
    ScratchDir out;
    // The pre-existing files test the overwrite rules: index.html must be replaced with no archive
    // and no warning, and orders.html must survive.
    basic_test::write_file(out.path() / "index.html", "<html>mine</html>");
    basic_test::write_file(out.path() / "orders.html", "<html>a page</html>");
    auto result = plugin.init(parse(c.payload), out.path());
    ASSERT_TRUE(result) << message_of(result.error());
    EXPECT_EQ(result->files_written, c.written) << c.payload;
    EXPECT_TRUE(result->success);
    EXPECT_EQ(result->plugin_id, "vanilla-js-auth");
    EXPECT_EQ(result->output_dir, out.path().string());
    EXPECT_TRUE(result->archived.empty());
    EXPECT_TRUE(result->warnings.empty());
    EXPECT_FALSE(out.exists("index.html.archive.000"));
    EXPECT_EQ(out.read("orders.html"), "<html>a page</html>");
    const std::string index = out.read("index.html");
    EXPECT_TRUE(contains(index, "<h1 class=\"page-heading\">Getting Started</h1>")) << index;
    EXPECT_TRUE(contains(index, "Scoped &amp; Incremental")) << index;
    const std::string sidebar = out.read("sidebar.html");
    EXPECT_TRUE(contains(sidebar, R"(href="index.html")"));
    // The navigation entry for orders is ignored, so the sidebar links only index.html.
    EXPECT_FALSE(contains(sidebar, "orders"));
  }
}

// A directory at js/common.js makes that write fail. The files written before it (config.js and
// auth.js) remain, and sidebar.html, which comes after it, is never written, so init stops at the
// first failure without removing earlier output.
TEST(AuthShell, InitStopsAtTheFirstFailedWrite) {
  const VanillaJsAuthPlugin plugin;
  ScratchDir out;
  fs::create_directories(out.path() / "js" / "common.js");
  auto result = plugin.init(parse(payload(kAuth)), out.path());
  ASSERT_FALSE(result);
  // The error message must start with the failing relative path, and the test prints the full
  // message when it does not.
  EXPECT_TRUE(message_of(result.error()).starts_with("write 'js/common.js' failed: ")) << message_of(result.error());
  EXPECT_TRUE(out.exists("js/config.js"));
  EXPECT_TRUE(out.exists("js/auth.js"));
  EXPECT_FALSE(out.exists("sidebar.html"));
}

}  // namespace
}  // namespace mivora
