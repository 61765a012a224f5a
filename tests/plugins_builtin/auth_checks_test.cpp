// The look-only operations of vanilla-js-auth: its payload checks and the paths a generation
// would write.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "auth_test_support.h"
#include "basic_test_support.h"
#include "plugins/builtin/vanilla_js_auth/vanilla_js_auth.h"

namespace mivora {
namespace {

using basic_test::parse;
using Texts = std::vector<std::string>;

const char* const kPage = R"({"pageId": "orders", "pageTitle": "Orders", "primaryKey": "id", "displayField": "name",
                              "apiPath": "orders", "fields": [{"name": "name"}]})";

// Builds a payload with appConfig and pages. A non-empty `extra` is appended as further members:
// payload_with(R"("homepage": "x")") gives {"appConfig": ..., "pages": [page], "homepage": "x"}.
std::string payload_with(const std::string& extra, const std::string& pages = std::string("[") + kPage + "]") {
  return R"({"appConfig": {"appName": "Shop"}, "pages": )" + pages + (extra.empty() ? "" : ", " + extra) + "}";
}

TEST(AuthChecks, Validate) {
  struct Case {
    std::string payload;
    // The exact messages in the order validate emits them. An empty list means the payload is
    // valid.
    Texts errors;
  };
  // Without appConfig only that one error is reported, and any appConfig value, even null,
  // satisfies it. Any auth member, even true, counts as enabled. Missing auth members are listed
  // before members of the wrong kind, so with idleTimeoutMinutes -1 and appCode null the missing
  // authApiUrl comes first. idleTimeoutMinutes accepts 0 and 2.5, and a pages value that is not an
  // array counts as empty.
  const Case cases[] = {
      {payload_with(""), {}},
      {payload_with(R"("auth": {"appCode": "shop", "authApiUrl": "https://auth", "idleTimeoutMinutes": 0})"), {}},
      {payload_with(R"("auth": {"appCode": "shop", "authApiUrl": "https://auth", "idleTimeoutMinutes": 2.5})"), {}},
      // Nothing else is looked at without appConfig.
      {R"({"auth": true})", {"appConfig is required"}},
      {R"([1])", {"appConfig is required"}},
      // Any appConfig will do; then presence of the auth members, then their kinds.
      {R"({"appConfig": null, "auth": true, "pages": []})",
       {"auth.appCode is required when auth is enabled", "auth.authApiUrl is required when auth is enabled",
        "auth.idleTimeoutMinutes is required when auth is enabled", "pages is required and must not be empty"}},
      {payload_with(R"("auth": {"appCode": "shop"})"),
       {"auth.authApiUrl is required when auth is enabled",
        "auth.idleTimeoutMinutes is required when auth is enabled"}},
      {payload_with(R"("auth": {"idleTimeoutMinutes": "abc", "appCode": "", "authApiUrl": 7})"),
       {"auth.appCode must be a non-empty string", "auth.authApiUrl must be a non-empty string",
        "auth.idleTimeoutMinutes must be a non-negative number"}},
      {payload_with(R"("auth": {"idleTimeoutMinutes": -1, "appCode": null})"),
       {"auth.authApiUrl is required when auth is enabled", "auth.appCode must be a non-empty string",
        "auth.idleTimeoutMinutes must be a non-negative number"}},
      {R"({"appConfig": {}, "pages": {}})", {"pages is required and must not be empty"}},
      // Pages: a dashboard needs only its id; a page that is not an object gets every message.
      {payload_with("", R"([{"pageType": "dashboard"}, {"pageType": "dashboard", "pageId": "d"}, 5,
                            {"pageId": 7, "fields": []}, {"pageId": "", "pageType": "Dashboard", "fields": [1]}])"),
       {"pageId is required for each page", "pageId is required for each page", "primaryKey is required for page '?'",
        "displayField is required for page '?'", "apiPath is required for page '?'",
        "fields is required and must not be empty for page '?'", "pageTitle is required for page '?'",
        "primaryKey is required for page '?'", "displayField is required for page '?'",
        "apiPath is required for page '?'", "fields is required and must not be empty for page '?'",
        "pageTitle is required for page '?'", "primaryKey is required for page ''",
        "displayField is required for page ''", "apiPath is required for page ''",
        "pageTitle is required for page ''"}},
      // Data filters whose names cannot become ids and identifiers of the page.
      {payload_with(
           "",
           R"([{"pageId": "o", "pageTitle": "O", "primaryKey": "id", "displayField": "n", "apiPath": "o", "fields": [1],
                             "features": {"enableStatusFilter": true, "enableDataFilter": true, "dataFilters": [
                               {"name": "status", "field": "s"}, {"name": "order-date", "field": "d"},
                               {"name": "region", "field": "r"}, {"name": 5, "field": "x"}]}}])"),
       {"dataFilters name 'status' of page 'o' gives the element id 'filter-status', which the page already uses",
        "dataFilters name 'order-date' of page 'o' must be letters, digits and underscores, not starting with a "
        "digit"}},
      // Without the status filter its id is free; switched off, the data filters are not shown at all.
      {payload_with(
           "",
           R"([{"pageId": "o", "pageTitle": "O", "primaryKey": "id", "displayField": "n", "apiPath": "o", "fields": [1],
                             "features": {"enableDataFilter": true, "dataFilters": [{"name": "status", "field": "s"}]}},
                            {"pageId": "p", "pageTitle": "P", "primaryKey": "id", "displayField": "n", "apiPath": "p", "fields": [1],
                             "features": {"enableDataFilter": "true", "dataFilters": [{"name": "a-b", "field": "s"}]}}])"),
       {}},
  };
  const VanillaJsAuthPlugin plugin;
  // A non-object page and a page with pageId 7 are both named '?', and pageId 7 draws no "pageId
  // is required". An empty pageId counts as present and is named ''. pageType must be exactly
  // dashboard. An enabled status filter takes the id filter-status, a filter name of 5 is not
  // reported, and enableDataFilter given as the string "true" leaves the filters unchecked.
  for (const Case& c : cases) {
    const ValidationResult result = plugin.validate(parse(c.payload));
    EXPECT_EQ(result.errors, c.errors) << c.payload;
    // No case produces warnings: every problem is reported as an error.
    EXPECT_TRUE(result.warnings.empty());
    // is_valid follows from the error list alone.
    EXPECT_EQ(result.is_valid, c.errors.empty());
  }
}

using auth_test::with_theme;

TEST(AuthChecks, Preview) {
  // Adds a dashboard page and an entry without pageId to the ordinary orders page. The entry
  // without pageId contributes no files.
  const std::string two_pages =
      std::string("[") + kPage + R"(, {"pageId": "board", "pageType": "dashboard"}, {"x": 1}])";
  struct Case {
    std::string payload;
    GenerateScope scope;
    Texts paths;
  };
  // The files of a shared-only form scope with no page, passed through with_theme like the app
  // cases.
  const Texts shared = with_theme({"js/config.js", "js/common.js", "sidebar.html", "index.html"});
  // In app scope, index.html sits among the shared files unless homepage names a page in the
  // payload; then it comes after the pages, just before app-start.bat. An empty or numeric
  // homepage still leaves index.html out of a pages-only form scope. Any auth member, even null or
  // 1, adds js/auth.js and the login files. Both dashboard runtimes appear only for pageType
  // exactly dashboard.
  const Case cases[] = {
      {payload_with(""), GenerateScope::app(),
       with_theme({"js/config.js", "js/common.js", "sidebar.html", "index.html"},
                  {"orders.html", "js/orders.js", "app-start.bat"})},
      {payload_with(R"("auth": null)"), GenerateScope::app(),
       with_theme({"js/config.js", "js/auth.js", "js/common.js", "sidebar.html", "index.html"},
                  {"login.html", "js/login.js", "orders.html", "js/orders.js", "app-start.bat"})},
      {payload_with(R"("homepage": "orders")"), GenerateScope::app(),
       with_theme({"js/config.js", "js/common.js", "sidebar.html"},
                  {"orders.html", "js/orders.js", "index.html", "app-start.bat"})},
      // A homepage that names no page still leaves the landing page out; numbers do not count.
      {payload_with(R"("homepage": "")"), GenerateScope::form("orders", true), {"orders.html", "js/orders.js"}},
      {payload_with(R"("homepage": 1)"), GenerateScope::form("orders", true), {"orders.html", "js/orders.js"}},
      {payload_with(R"("homepage": "board")", two_pages), GenerateScope::app(),
       with_theme({"js/config.js", "js/common.js", "sidebar.html"},
                  {"js/dashboard-runtime.js", "js/dashboard-grid-runtime.js", "orders.html", "js/orders.js",
                   "board.html", "js/board.js", "index.html", "app-start.bat"})},
      {payload_with("", R"([{"pageId": "b", "pageType": "DASHBOARD"}])"), GenerateScope::app(),
       with_theme({"js/config.js", "js/common.js", "sidebar.html", "index.html"},
                  {"b.html", "js/b.js", "app-start.bat"})},
      {payload_with(R"("homepage": "nowhere")"), GenerateScope::form("nowhere"),
       with_theme({"js/config.js", "js/common.js", "sidebar.html"}, {"nowhere.html", "js/nowhere.js", "index.html"})},
      {payload_with(R"("homepage": "orders")"),
       GenerateScope::form("orders", true),
       {"orders.html", "js/orders.js", "index.html"}},
      {payload_with(""), GenerateScope{"form", std::nullopt, false}, shared},
      {payload_with(""), GenerateScope{"App", std::nullopt, true}, {}},
      {R"({"pages": "none", "auth": 1})", GenerateScope::app(),
       with_theme({"js/config.js", "js/auth.js", "js/common.js", "sidebar.html", "index.html"},
                  {"login.html", "js/login.js", "app-start.bat"})},
  };
  const VanillaJsAuthPlugin plugin;
  // form("orders", true) yields only page files. form("nowhere") adds the shared files for a page
  // the payload lacks. A mode of App yields nothing, and a pages value of "none" yields no page
  // files.
  for (const Case& c : cases) {
    auto paths = plugin.preview_files_scoped(parse(c.payload), c.scope);
    ASSERT_TRUE(paths) << c.payload;
    EXPECT_EQ(*paths, c.paths) << c.payload << " " << c.scope.mode;
  }
  // preview_files gives the same list as the app scope.
  EXPECT_EQ(*plugin.preview_files(parse(payload_with(""))), cases[0].paths);
}

}  // namespace
}  // namespace mivora
