// The application shell of vanilla-js-custom as generated: the sidebar fragment, the landing
// pages, the login page, and the project scaffold that init writes.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "basic_test_support.h"
#include "plugins/builtin/vanilla_js_auth/vanilla_js_auth.h"
#include "plugins/builtin/vanilla_js_custom/vanilla_js_custom.h"

namespace mivora {
namespace {

using basic_test::count_of;
using basic_test::parse;
using basic_test::ScratchDir;
using test_support::in_order;
using Paths = std::vector<std::string>;

using test_support::contains;

// The shared files of `payload`, generated into `out`.
void generate_shared(const ScratchDir& out, const std::string& payload) {
  // A fresh plugin is used for each call, and the helper only checks that writing the shared files
  // succeeded. On failure, load_failed_message turns the error into readable text. ASSERT_TRUE
  // returns from this helper only, so the calling test keeps running after a failed write.
  VanillaJsCustomPlugin plugin;
  auto written = plugin.generate_shared_files(parse(payload), out.path());
  ASSERT_TRUE(written) << basic_test::load_failed_message(written.error(), "vanilla-js-custom");
}

// Each call gets its own scratch directory, so the sidebar.html read here always comes from this
// payload alone and never from an earlier case.
std::string sidebar_of(const std::string& payload) {
  ScratchDir out;
  generate_shared(out, payload);
  return out.read("sidebar.html");
}

// This is a bare JSON member with no braces. Callers put it after a trailing ", " and close the
// object with "}". Orders has an icon and a subtitle with angle brackets to exercise escaping.
// Customers and dashboard rely on the defaults, and the page id dashboard matters to the
// fixed-entry test further down.
const char* kPages = R"("pages": [
    {"pageId": "orders", "pageTitle": "Orders", "pageSubtitle": "All <orders>", "pageIcon": "cart"},
    {"pageId": "customers", "pageTitle": "Customers"},
    {"pageId": "dashboard", "pageTitle": "Dashboard"}])";

// Sign-in is switched on by the "auth" key alone; an empty object is enough. The two sidebars
// differ only in that key.
TEST(CustomShellSidebar, FooterFollowsSignIn) {
  const std::string with_auth =
      sidebar_of(std::string(R"({"appConfig": {"appName": "Shop"}, "auth": {}, )") + kPages + "}");
  // A count of one makes sure the sidebar wrapper is emitted exactly once, not once per page.
  EXPECT_EQ(count_of(with_auth, "class=\"sidebar-custom\""), 1u);
  EXPECT_TRUE(contains(with_auth, "<aside class=\"sidebar-custom\" id=\"app-sidebar\">"));
  EXPECT_TRUE(contains(with_auth, "<div id=\"sidebar-user-info\"></div>"));
  EXPECT_TRUE(contains(with_auth, "id=\"btn-logout\" class=\"btn btn-secondary sidebar-logout\""));
  EXPECT_FALSE(contains(with_auth, "v1.0"));

  // This is the same payload without "auth". The user slot and Logout give way to the
  // name-and-version footer, which the signed-in sidebar must not show.
  const std::string without = sidebar_of(std::string(R"({"appConfig": {"appName": "Shop"}, )") + kPages + "}");
  EXPECT_FALSE(contains(without, "btn-logout"));
  EXPECT_FALSE(contains(without, "sidebar-user-info"));
  EXPECT_TRUE(contains(without, "Shop &bull; v1.0"));
}

// Depth starts at 1 at the top and each group adds one. Sales is depth 1, orders inside it is
// depth 2, the More group is depth 2, and customers inside More is depth 3.
TEST(CustomShellSidebar, NestedItemsCarryTheirDepthAndOnlyTheTopLevelHasIcons) {
  const std::string sidebar = sidebar_of(std::string(R"({"appConfig": {"appName": "Shop"}, "navigation": {"items": [
      {"type": "group", "label": "Sales", "icon": "cash", "children": [
          {"type": "page", "pageRef": "orders", "icon": "cart", "badge": "3"},
          {"type": "group", "label": "More", "icon": "box", "badge": "new", "badgeColor": "success",
           "children": [{"pageRef": "customers"}]}]},
      {"type": "separator"},
      {"type": "page", "pageRef": "customers"}]}, )") +
                                         kPages + "}");
  // The newline and the sixteen-space indent are part of the expected text, so a whitespace change
  // in the sidebar template makes this check fail.
  EXPECT_TRUE(contains(sidebar,
                  "<div class=\"sidebar-nav-accordion\" data-depth=\"1\">\n"
                  "                <button type=\"button\" class=\"sidebar-nav-accordion-toggle\">"
                  "<span class=\"sidebar-nav-item-icon\"><i class=\"bi bi-cash\"></i></span>"
                  "<span class=\"sidebar-nav-item-label\">Sales</span><span class=\"sidebar-nav-arrow\"></span>"));
  // The label is the referenced page's pageTitle ("Orders"), not its pageRef. A badge without
  // badgeColor gets the primary class, while More's badge with badgeColor "success" gets the
  // success class.
  EXPECT_TRUE(contains(sidebar,
                  "<a class=\"sidebar-nav-item\" href=\"orders.html\" data-depth=\"2\" data-page=\"orders.html\">"
                  "<span class=\"sidebar-nav-item-label\">Orders</span>"
                  "<span class=\"sidebar-nav-badge sidebar-nav-badge-primary\">3</span></a>"));
  EXPECT_TRUE(contains(sidebar, "<div class=\"sidebar-nav-accordion\" data-depth=\"2\">"));
  EXPECT_TRUE(contains(sidebar,
                  "<span class=\"sidebar-nav-item-label\">More</span>"
                  "<span class=\"sidebar-nav-badge sidebar-nav-badge-success\">new</span>"));
  // Customers appears twice, nested here at depth 3 and again as the last top-level item at depth
  // 1.
  EXPECT_TRUE(contains(sidebar, "href=\"customers.html\" data-depth=\"3\""));
  // Icons set below the top level are not drawn.
  EXPECT_FALSE(contains(sidebar, "bi-cart"));
  // The closing quote makes the match stop at exactly the class name bi-box.
  EXPECT_FALSE(contains(sidebar, "bi-box\""));
  EXPECT_TRUE(contains(sidebar, "<div class=\"sidebar-nav-separator\"></div>"));
  // A top-level page without an icon of its own (the model names the admin theme's default)
  // shows the table.
  EXPECT_TRUE(contains(sidebar,
                  "href=\"customers.html\" data-depth=\"1\" data-page=\"customers.html\">"
                  "<span class=\"sidebar-nav-item-icon\"><i class=\"bi bi-table\"></i></span>"));
  // The "Menu" title shows because the payload has navigation items; the empty-items case further
  // down expects it to be absent.
  EXPECT_TRUE(contains(sidebar, "<div class=\"sidebar-nav-title\">Menu</div>"));
}

TEST(CustomShellSidebar, APageCalledDashboardOrIndexAtAnyDepthReplacesTheFixedEntry) {
  // navigation is the JSON placed under "navigation". fixed_entry says whether the built-in home
  // link should still appear.
  struct Case {
    const char* navigation;
    bool fixed_entry;
  };
  // A reference to orders keeps the fixed entry. Dashboard at depth 1, dashboard inside a group,
  // or index two groups down each removes it, so the search covers every depth. Index is not a
  // page in kPages, yet its pageRef alone is enough.
  const Case cases[] = {
      {R"({"items": [{"pageRef": "orders"}]})", true},
      {R"({"items": [{"pageRef": "dashboard"}]})", false},
      {R"({"items": [{"type": "group", "label": "G", "children": [{"type": "page", "pageRef": "dashboard"}]}]})",
       false},
      {R"({"items": [{"type": "group", "label": "G", "children": [{"type": "group", "label": "H",
           "children": [{"pageRef": "index"}]}]}]})",
       false},
  };
  for (const Case& c : cases) {
    const std::string sidebar = sidebar_of(std::string(R"({"appConfig": {"appName": "Shop"}, "navigation": )") +
                                           c.navigation + ", " + kPages + "}");
    // The fixed entry is matched by its href and data-page with no data-depth between them, which
    // no payload page item produces. It is also matched by its house icon.
    EXPECT_EQ(contains(sidebar,
                  "<a class=\"sidebar-nav-item\" href=\"index.html\" data-page=\"index.html\"><span "
                  "class=\"sidebar-nav-item-icon\"><i class=\"bi bi-house\"></i></span>"),
              c.fixed_entry)
        << c.navigation;
  }
  // Without any item there is only the fixed entry, and no "Menu" section.
  const std::string empty = sidebar_of(R"({"appConfig": {"appName": "Shop"}, "navigation": {"items": []}})");
  // With an empty items list the fixed home link is the only entry, labelled Dashboard.
  EXPECT_TRUE(
      contains(empty, "<i class=\"bi bi-house\"></i></span><span class=\"sidebar-nav-item-label\">Dashboard</span>"));
  EXPECT_FALSE(contains(empty, "sidebar-nav-title"));
}

TEST(CustomShellSidebar, PermissionsMarkPagesOnlyWithSignIn) {
  // Permissions are keyed by pageId. Orders has a read code, customers has only create, and
  // dashboard has an empty object, which gives three different outcomes.
  const std::string permissions =
      R"("permissions": {"orders": {"read": "orders.read"}, "customers": {"create": "c"}, "dashboard": {}})";
  const std::string signed_in =
      sidebar_of(std::string(R"({"appConfig": {"appName": "Shop"}, "auth": {}, )") + permissions + ", " + kPages + "}");
  // The read code becomes the value of data-permission on the page's link, placed after data-page.
  EXPECT_TRUE(contains(signed_in,
                  "href=\"orders.html\" data-depth=\"1\" data-page=\"orders.html\" data-permission=\"orders.read\">"));
  // An entry without `read` hides the page from everyone; an empty entry leaves it shown.
  EXPECT_TRUE(contains(signed_in, "data-page=\"customers.html\" data-permission=\"\">"));
  // The closing ">" right after data-page proves that dashboard's link has no data-permission
  // attribute at all.
  EXPECT_TRUE(contains(signed_in, "data-page=\"dashboard.html\">"));

  // Without sign-in the same permissions emit no data-permission anywhere.
  const std::string open =
      sidebar_of(std::string(R"({"appConfig": {"appName": "Shop"}, )") + permissions + ", " + kPages + "}");
  EXPECT_FALSE(contains(open, "data-permission"));
}

// The app name, group label, badge and page title each carry characters that must be encoded.
TEST(CustomShellSidebar, PayloadTextsAreEscaped) {
  const std::string sidebar = sidebar_of(R"({"appConfig": {"appName": "A&B <Shop>"}, "navigation": {"items": [
      {"type": "group", "label": "<b>x</b>", "badge": "\"1\"", "children": [{"pageRef": "orders"}]}]},
      "pages": [{"pageId": "orders", "pageTitle": "O'Brien"}]})");
  EXPECT_TRUE(contains(sidebar, "<span class=\"sidebar-brand-title\">A&amp;B &lt;Shop&gt;</span>"));
  // Besides < and >, the slash is encoded as &#x2f;. The apostrophe in the title below becomes
  // &#x27; and the double quotes in the badge become &quot;.
  EXPECT_TRUE(contains(sidebar, "&lt;b&gt;x&lt;&#x2f;b&gt;"));
  EXPECT_TRUE(contains(sidebar, "&quot;1&quot;"));
  EXPECT_TRUE(contains(sidebar, "O&#x27;Brien"));
  // No raw tag from the payload survives into the markup.
  EXPECT_FALSE(contains(sidebar, "<b>"));
}

// The landing page index.html is one of the shared files. Each page becomes a card link, and the
// offsets prove the cards follow payload order.
TEST(CustomShellLanding, OneCardPerPageInPayloadOrder) {
  ScratchDir out;
  generate_shared(out, std::string(R"({"appConfig": {"appName": "Shop"}, )") + kPages + "}");
  const std::string index = out.read("index.html");
  const auto orders = index.find("<a class=\"page-card-link\" href=\"orders.html\">");
  const auto customers = index.find("<a class=\"page-card-link\" href=\"customers.html\">");
  ASSERT_NE(orders, std::string::npos);
  ASSERT_NE(customers, std::string::npos);
  EXPECT_LT(orders, customers);
  EXPECT_TRUE(contains(index, "<i class=\"bi bi-cart\"></i>"));
  // Two cards fall back to the table icon: customers and dashboard, which set no pageIcon. Only
  // orders has a subtitle, so exactly one description paragraph appears, and it is escaped.
  EXPECT_EQ(count_of(index, "<i class=\"bi bi-table\"></i>"), 2u);
  EXPECT_TRUE(contains(index, "<p class=\"page-card-desc\">All &lt;orders&gt;</p>"));
  EXPECT_EQ(count_of(index, "page-card-desc\">"), 1u);
  // The footer joins the app name and the generator credit with a bullet, and the title is the
  // bare app name.
  EXPECT_TRUE(contains(index, "Shop &bull; Generated by Mivora Dedadiza"));
  EXPECT_TRUE(contains(index, "<title>Shop</title>"));
  EXPECT_TRUE(contains(index, "<div id=\"sidebar-container\"></div>"));
  EXPECT_TRUE(contains(index, "<div id=\"sidebar-backdrop\" class=\"sidebar-backdrop\"></div>"));
  // The placeholder text only appears when the payload has no pages, as in the next test.
  EXPECT_FALSE(contains(index, "No pages configured."));
}

TEST(CustomShellLanding, SignInDecidesTheScripts) {
  // payload is a full JSON object. auth is whether the landing page should load the sign-in
  // scripts.
  struct Case {
    const char* payload;
    bool auth;
  };
  // "auth": null still counts as sign-in, so the key's presence decides it and not its value.
  // Neither payload has pages, which is why the placeholder text shows.
  for (const Case& c : {Case{R"({"appConfig": {"appName": "Shop"}})", false},
                        Case{R"({"appConfig": {"appName": "Shop"}, "auth": null})", true}}) {
    ScratchDir out;
    generate_shared(out, c.payload);
    const std::string index = out.read("index.html");
    EXPECT_TRUE(contains(index, "No pages configured.")) << c.payload;
    EXPECT_EQ(contains(index, "<script src=\"js/auth.js\"></script>"), c.auth) << c.payload;
    EXPECT_EQ(contains(index, "requireLogin();"), c.auth) << c.payload;
    // The sweetalert2 library is pulled in only together with auth.js and the requireLogin() call.
    EXPECT_EQ(contains(index, "sweetalert2"), c.auth) << c.payload;
    // jQuery, the configuration and the common script always, in this order.
    EXPECT_TRUE(in_order(index, {"jquery@3.7.1/dist/jquery.min.js", "<script src=\"js/config.js\">",
                                 "<script src=\"js/common.js\">"}))
        << c.payload;
  }
}

// Where the sidebar leaves the screen (1024px and narrower) the menu button is the only way to
// another page, and with sign-in to Logout: every page that loads the sidebar carries one,
// ahead of the sidebar's place; the login page, which has no sidebar, none.
TEST(CustomShellLanding, EveryPageWithTheSidebarCarriesTheMenuButton) {
  // The expected toggle markup includes its newlines and indents, and in_order below needs it
  // verbatim.
  const std::string toggle =
      "<button type=\"button\" id=\"sidebar-toggle\" class=\"sidebar-toggle\" aria-label=\"Menu\">\n"
      "        <i class=\"bi bi-list icon-lg\"></i>\n"
      "    </button>\n";
  // The payload has sign-in, so Logout exists on every page and the menu button is the way to
  // reach it on narrow screens.
  const JsonValue payload = parse(std::string(R"({"appConfig": {"appName": "Shop"}, "auth": {}, )") + kPages + "}");
  VanillaJsCustomPlugin plugin;
  ScratchDir generated;
  // All generated pages share one directory: the shared files give index.html, the app files give
  // login.html, and page generation gives the list page.
  ASSERT_TRUE(plugin.generate_shared_files(payload, generated.path()));
  ASSERT_TRUE(plugin.generate_app_files(payload, generated.path()));
  // pages[0] is orders, so this writes orders.html. The expression expects the payload to have a
  // "pages" array.
  ASSERT_TRUE(plugin.generate_page_files(payload, payload.get("pages")->as_array()[0], generated.path()));
  ScratchDir scaffold;
  // init writes the new-project scaffold into a separate directory, so its index.html does not
  // overwrite the generated one.
  ASSERT_TRUE(plugin.init(payload, scaffold.path()));
  const std::pair<std::string, std::string> pages[] = {
      {"landing page", generated.read("index.html")},
      {"list page", generated.read("orders.html")},
      {"new project's landing page", scaffold.read("index.html")},
  };
  // Each page must have exactly one toggle, and it must come before the sidebar container, which
  // must come before the backdrop.
  for (const auto& [name, html] : pages) {
    EXPECT_EQ(count_of(html, "id=\"sidebar-toggle\""), 1u) << name;
    EXPECT_TRUE(in_order(html, {toggle, "<div id=\"sidebar-container\"></div>",
                                "<div id=\"sidebar-backdrop\" class=\"sidebar-backdrop\"></div>"}))
        << name << "\n"
        << html;
    // The fixed button keeps a strip of its own above the content.
    EXPECT_TRUE(contains(html, "                padding-left: 0;\n                padding-top: 52px;\n")) << name;
  }
  // The login page comes from generate_app_files and has no sidebar, so it has no toggle.
  EXPECT_FALSE(contains(generated.read("login.html"), "sidebar-toggle"));
}

TEST(CustomShellLogin, FormIdsAndTheApplicationsName) {
  ScratchDir out;
  VanillaJsCustomPlugin plugin;
  // The app name contains an ampersand, so every place it appears must show &amp;.
  ASSERT_TRUE(plugin.generate_app_files(parse(R"({"appConfig": {"appName": "A&B"}, "auth": {}})"), out.path()));
  const std::string login = out.read("login.html");
  EXPECT_TRUE(contains(login, "<title>Login - A&amp;B</title>"));
  EXPECT_TRUE(contains(login, "<div class=\"login-footer\">A&amp;B &bull; v1.0</div>"));
  // Each fragment is checked on its own, so a failure names exactly the id or attribute that went
  // missing.
  for (const char* part :
       {"id=\"login-error\" class=\"login-error\"", "id=\"login-error-msg\"",
        "<form id=\"login-form\" novalidate autocomplete=\"off\">", "id=\"login-username\"", "id=\"login-password\"",
        "id=\"login-submit\" class=\"btn btn-primary login-submit\"", "<span id=\"login-btn-text\">Sign In</span>",
        "id=\"login-btn-loading\" style=\"display: none;\"", "href=\"assets/css/global-list.css\""})
    EXPECT_TRUE(contains(login, part)) << part;
  // No jQuery: the page runs on the session client alone.
  EXPECT_FALSE(contains(login, "jquery"));
  // On the login page, the configuration script must load first, then auth.js, then login.js.
  EXPECT_TRUE(in_order(login, {"js/config.js", "js/auth.js", "js/login.js"}));
}

// Scripts ----------------------------------------------------------------------------------

const char* kAuthSettings = R"("auth": {"appCode": "SHOP", "authApiUrl": "http://localhost:4000/auth?x=1&y=2",
                                         "idleTimeoutMinutes": 15})";

// The configuration script is the one vanilla-js-auth writes for the same payload.
TEST(CustomShellScripts, ConfigIsTheAuthPluginsConfig) {
  // There are three payloads: no auth, auth settings, and auth with liveSync. Each non-empty extra
  // ends in a comma because it is placed before appConfig inside the same object.
  for (const std::string& extra :
       {std::string(""), std::string(kAuthSettings) + ",",
        std::string(kAuthSettings) + R"(, "liveSync": {"url": "ws://h/sync?a&b", "apiKey": "k"},)"}) {
    const JsonValue payload = parse("{" + extra + R"("appConfig": {"apiBaseUrl": "http://h/api?a=1&b=2"}})");
    ScratchDir custom;
    ScratchDir auth;
    ASSERT_TRUE(VanillaJsCustomPlugin().generate_shared_files(payload, custom.path()));
    ASSERT_TRUE(VanillaJsAuthPlugin().generate_shared_files(payload, auth.path()));
    // The two plugins must produce config.js byte for byte the same, whatever auth or liveSync
    // settings are present.
    EXPECT_EQ(custom.read("js/config.js"), auth.read("js/config.js")) << extra;
    EXPECT_TRUE(contains(custom.read("js/config.js"), "apiBaseUrl: \"http://h/api?a=1\\u0026b=2\"")) << extra;
  }
}

// For each case, present lists text that common.js must contain and absent lists text it must not.
TEST(CustomShellScripts, ScriptsParseAndCarryWhatThePayloadNeeds) {
  struct Case {
    const char* name;
    std::string payload;
    std::vector<std::string> present;
    std::vector<std::string> absent;
  };
  // None of these texts may appear in common.js, with or without auth or an API key.
  const std::vector<std::string> never = {"NUMBER_DP_DEFAULT", "function initSidebarMenu", "setSidebarActiveState",
                                          "function renderKvqAuthUser"};
  // With sign-in, requests carry a Bearer token and handle 401 replies. With only an apiKey,
  // $.ajaxSetup sends the x-api-key header instead. With neither, no ajax setup or idle timer is
  // written.
  const Case cases[] = {
      {"auth",
       std::string("{") + kAuthSettings + R"(, "appConfig": {"appName": "Shop"}})",
       {"function requireLogin()", "function requirePermission(", "function checkPermission(",
        "function applySidebarPermissions()", "function renderUserInfo()", "function handleLogout()",
        "document.querySelector('.app-container')", ".sidebar-nav-item[data-permission]", "xhr.status === 401",
        "'Bearer ' + token", "startIdleTimer(APP_CONFIG.idleTimeoutMinutes)"},
       {"x-api-key"}},
      {"no auth",
       R"({"appConfig": {"appName": "Shop"}})",
       {"function loadSidebar()", "function initSidebarAccordion()", "function autoExpandActiveParent()"},
       {"function requireLogin()", "function handleLogout()", "xhr.status === 401", "$.ajaxSetup", "startIdleTimer"}},
      {"api key only",
       R"({"appConfig": {"appName": "Shop", "apiKey": "k"}})",
       {"$.ajaxSetup", "xhr.setRequestHeader('x-api-key', APP_CONFIG.apiKey)"},
       {"Bearer", "xhr.status === 401"}},
  };
  for (const Case& c : cases) {
    ScratchDir out;
    VanillaJsCustomPlugin plugin;
    const JsonValue payload = parse(c.payload);
    ASSERT_TRUE(plugin.generate_shared_files(payload, out.path()));
    ASSERT_TRUE(plugin.generate_app_files(payload, out.path()));
    const std::string common = out.read("js/common.js");
    EXPECT_TRUE(contains(common, "Generated by Mivora Dedadiza (plugin: vanilla-js-custom)."));
    // The sidebar goes in through innerHTML, so a script tag in it is not run a second time.
    EXPECT_TRUE(contains(common, "container.innerHTML = html;")) << c.name;
    for (const std::string& text : c.present) EXPECT_TRUE(contains(common, text)) << c.name << ": " << text;
    for (const std::string& text : c.absent) EXPECT_FALSE(contains(common, text)) << c.name << ": " << text;
    for (const std::string& text : never) EXPECT_FALSE(contains(common, text)) << c.name << ": " << text;
    // Without Node the text checks above still count, and only the syntax checks are skipped.
    if (!basic_test::node_available()) continue;
    std::vector<std::string> scripts = {"js/config.js", "js/common.js"};
    // auth.js and login.js are syntax-checked only in the auth case.
    if (c.name == std::string("auth")) scripts.insert(scripts.end(), {"js/auth.js", "js/login.js"});
    for (const std::string& script : scripts) {
      const auto check = basic_test::node_check_file(out.path() / script);
      EXPECT_EQ(check.exit_code, 0) << c.name << " " << script << "\n" << check.output;
    }
  }
}

// Each expected array holds, in order: locale, currency prefix, thousand separator, decimal
// separator, formatNumber(1234.5), formatCurrency(1234.5, 2), the three empty-ish inputs, and the
// parse of the formatted currency.
TEST(CustomShellScripts, NumberFormatInNode) {
  SKIP_WITHOUT_NODE();
  struct Case {
    const char* number_format;
    const char* expected;
  };
  // A null numberFormat and null fields both fall back to en-US and "Rp ". decimalPlaces 3 leaves
  // the output the same as the null case. id-ID swaps the separators, giving "1.235" and "IDR
  // 1.234,50". Each case parses back to 1234.5.
  const Case cases[] = {
      {"null", R"(["en-US","Rp ",",",".","1,235","Rp 1,234.50","","","0",1234.5])"},
      {R"({"locale": null, "currencyPrefix": null, "decimalPlaces": 3})",
       R"(["en-US","Rp ",",",".","1,235","Rp 1,234.50","","","0",1234.5])"},
      {R"({"locale": "id-ID", "currencyPrefix": "IDR "})",
       R"(["id-ID","IDR ",".",",","1.235","IDR 1.234,50","","","0",1234.5])"},
  };
  // Just enough of a page for js/common.js to load; its ready block never runs.
  const std::string stand_in = R"(
global.window = global;
global.addEventListener = function () {};
global.location = { pathname: '/index.html', href: '' };
global.document = { addEventListener: function () {}, getElementById: function () { return null; },
                    querySelectorAll: function () { return []; } };
global.$ = function () { return { ready: function () {}, on: function () {} }; };
)";
  for (const Case& c : cases) {
    ScratchDir out;
    generate_shared(out, std::string(R"({"appConfig": {"numberFormat": )") + c.number_format + "}}");
    const std::string probe = stand_in + out.read("js/common.js") + R"(
console.log(JSON.stringify([NUMBER_LOCALE, CURRENCY_PREFIX, THOUSAND_SEP, DECIMAL_SEP, formatNumber(1234.5),
    formatCurrency(1234.5, 2), formatNumber(null), formatNumber(''), formatNumber(0),
    parseNumber(formatCurrency(1234.5, 2))]));
)";
    // The probe must exit cleanly and print exactly one JSON line followed by a newline.
    const auto run = test_support::run_node(probe);
    EXPECT_EQ(run.exit_code, 0) << run.output;
    EXPECT_EQ(run.output, std::string(c.expected) + "\n") << c.number_format;
  }
}

// init -------------------------------------------------------------------------------------

const Paths kAssets = {"assets/css/global-list.css", "assets/bootstrap-icons/bootstrap-icons.min.css",
                       "assets/bootstrap-icons/fonts/bootstrap-icons.woff",
                       "assets/bootstrap-icons/fonts/bootstrap-icons.woff2"};

// This is the exact order init reports its files in. Without auth there are 9 paths: config,
// common, sidebar, index, four assets and the start script. With auth, auth.js after config plus
// login.html and login.js before the start script make 12.
Paths scaffold_paths(bool auth) {
  Paths paths = {"js/config.js"};
  if (auth) paths.push_back("js/auth.js");
  paths.insert(paths.end(), {"js/common.js", "sidebar.html", "index.html"});
  paths.insert(paths.end(), kAssets.begin(), kAssets.end());
  if (auth) paths.insert(paths.end(), {"login.html", "js/login.js"});
  paths.push_back("app-start.bat");
  return paths;
}

// The first two cases have sign-in (an auth object and a null auth), and the third has none. The
// extra pages, navigation and permissions must change nothing.
TEST(CustomInit, WritesTheScaffoldInOrder) {
  struct Case {
    const char* payload;
    bool auth;
  };
  // Pages, navigation and permissions play no part in a new project.
  const char* extra = R"("pages": [{"pageId": "orders"}], "navigation": {"items": [{"pageRef": "orders"}]},
                         "permissions": {"orders": {"read": "r"}})";
  for (const Case& c : {Case{R"({"appConfig": {"appName": "My App"}, "auth": {"appCode": "A"}, )", true},
                        Case{R"({"appConfig": {"appName": "My App"}, "auth": null, )", true},
                        Case{R"({"appConfig": {"appName": "My App"}, )", false}}) {
    ScratchDir out;
    VanillaJsCustomPlugin plugin;
    // The payload prefix ends in ", ", so appending extra and "}" closes the object.
    auto result = plugin.init(parse(std::string(c.payload) + extra + "}"), out.path());
    ASSERT_TRUE(result) << basic_test::load_failed_message(result.error(), "vanilla-js-custom");
    EXPECT_EQ(result->plugin_id, "vanilla-js-custom");
    EXPECT_EQ(result->output_dir, out.path().string());
    // Comparing whole lists checks both the order and that no file is reported twice.
    EXPECT_EQ(result->files_written, scaffold_paths(c.auth)) << c.payload;
    EXPECT_TRUE(result->archived.empty());
    EXPECT_TRUE(result->warnings.empty());
    EXPECT_TRUE(result->errors.empty());
    EXPECT_EQ(result->duration_ms, 0u);
    EXPECT_TRUE(result->success);

    const std::string index = out.read("index.html");
    // The scaffold's landing page is fixed text around the app name, and requireLogin() follows
    // sign-in.
    EXPECT_TRUE(contains(index, "<title>Getting Started My App</title>"));
    EXPECT_TRUE(contains(index, "Selamat Datang di My App"));
    EXPECT_TRUE(contains(index, "Filosofi Mivora Dedadiza"));
    EXPECT_EQ(contains(index, "requireLogin();"), c.auth);
    const std::string sidebar = out.read("sidebar.html");
    EXPECT_TRUE(contains(sidebar, "data-page=\"index.html\""));
    // The scaffold sidebar links only the landing page; the payload's orders page is ignored. Its
    // version footer shows only without sign-in.
    EXPECT_FALSE(contains(sidebar, "orders"));
    EXPECT_EQ(contains(sidebar, "My App &bull; v1.0"), !c.auth);
    // The copies write whole folders; only their four files are listed.
    EXPECT_TRUE(out.exists("assets/css/global-list.css"));
  }
}

// index.html is listed in the scaffold and orders.html is not, so only the first should change.
TEST(CustomInit, ReplacesTheScaffoldInPlaceAndLeavesOtherFiles) {
  ScratchDir out;
  basic_test::write_file(out.path() / "index.html", "mine");
  basic_test::write_file(out.path() / "orders.html", "a page");
  VanillaJsCustomPlugin plugin;
  auto result = plugin.init(parse(R"({"appConfig": {"appName": "Shop"}})"), out.path());
  ASSERT_TRUE(result);
  EXPECT_TRUE(contains(out.read("index.html"), "Selamat Datang di Shop"));
  EXPECT_EQ(out.read("orders.html"), "a page");
  // The old index.html is replaced in place, with no archive copy written and none reported.
  EXPECT_FALSE(out.exists("index.html.archive.000"));
  EXPECT_TRUE(result->archived.empty());
}

TEST(CustomInit, AFailedWriteKeepsWhatCameBefore) {
  ScratchDir out;
  // A directory named js/common.js makes the write of that file fail.
  std::filesystem::create_directories(out.path() / "js" / "common.js");
  VanillaJsCustomPlugin plugin;
  auto result = plugin.init(parse(R"({"appConfig": {"appName": "Shop"}, "auth": {}})"), out.path());
  // init stops at the first failed write and reports the failing path. Files written before it
  // stay, here config.js and auth.js, and later ones such as sidebar.html are never written.
  ASSERT_FALSE(result);
  EXPECT_TRUE(basic_test::load_failed_message(result.error(), "vanilla-js-custom")
                  .starts_with("write 'js/common.js' failed: "));
  EXPECT_TRUE(out.exists("js/config.js"));
  EXPECT_TRUE(out.exists("js/auth.js"));
  EXPECT_FALSE(out.exists("sidebar.html"));
}

}  // namespace
}  // namespace mivora
