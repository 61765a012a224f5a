// vanilla-js-custom's own payload checks: appConfig, the auth block, the pages and the
// element ids of their filters.

#include <gtest/gtest.h>

#include "basic_test_support.h"
#include "plugins/builtin/vanilla_js_custom/vanilla_js_custom.h"

namespace mivora {
namespace {

using basic_test::parse;
using Messages = std::vector<std::string>;

// Validates with a fresh plugin and returns only the error messages. Along the way it expects that
// these checks raise no warnings and that is_valid is true exactly when the error list is empty,
// so each test can compare the messages alone, in order.
Messages errors_of(std::string_view payload) {
  const ValidationResult result = VanillaJsCustomPlugin().validate(parse(payload));
  EXPECT_TRUE(result.warnings.empty());
  EXPECT_EQ(result.is_valid, result.errors.empty());
  return result.errors;
}

// A page that passes every page check. Tests use it as the default page, and FilterIds strips its
// closing brace to append a features member.
const std::string kGoodPage =
    R"({"pageId": "orders", "pageTitle": "Orders", "primaryKey": "id", "displayField": "no", "apiPath": "orders",
        "fields": [{"name": "no"}]})";
// An auth block with all three settings. An idleTimeoutMinutes of 0 passes, so zero counts as
// non-negative.
const std::string kGoodAuth = R"({"appCode": "shop", "authApiUrl": "http://a/auth", "idleTimeoutMinutes": 0})";

// An empty `auth` leaves the auth member out entirely, unlike "null", which is a present member.
// An empty `pages` falls back to [kGoodPage], so a test that wants no pages passes "[]". For
// example, payload_with("{}", "[]") gives {"appConfig": {}, "auth": {}, "pages": []}.
std::string payload_with(std::string_view auth, std::string_view pages = "") {
  std::string text = R"({"appConfig": {})";
  if (!auth.empty()) text += std::string(R"(, "auth": )") + std::string(auth);
  text += std::string(R"(, "pages": )") + (pages.empty() ? "[" + kGoodPage + "]" : std::string(pages)) + "}";
  return text;
}

// A missing appConfig, or a payload that is not an object, yields that one message even where auth
// and pages would also fail. An appConfig of null passes, so only the member's presence is
// checked.
TEST(CustomChecks, AppConfigComesFirstAndAlone) {
  for (const char* payload : {R"({})", R"({"auth": 1, "pages": []})", R"([])", R"("x")"})
    EXPECT_EQ(errors_of(payload), Messages{"appConfig is required"}) << payload;
  EXPECT_TRUE(errors_of(R"({"appConfig": null, "pages": [)" + kGoodPage + "]}").empty());
}

// An auth of {}, null or true gives all three "required" messages, so a non-object auth counts as
// having none of its settings. A value of 2.5 minutes passes, and a null authApiUrl counts as
// present but fails the string check.
TEST(CustomChecks, AuthBlockNeedsItsThreeSettings) {
  const Messages all_missing = {"auth.appCode is required when auth is enabled",
                                "auth.authApiUrl is required when auth is enabled",
                                "auth.idleTimeoutMinutes is required when auth is enabled"};
  struct Case {
    std::string auth;
    Messages expected;
  };
  const Case cases[] = {
      {"{}", all_missing},
      {"null", all_missing},
      {"true", all_missing},
      {kGoodAuth, {}},
      {R"({"appCode": "shop", "idleTimeoutMinutes": 2.5})", {"auth.authApiUrl is required when auth is enabled"}},
      // Presence first, then the values, each in member order.
      {R"({"appCode": "", "idleTimeoutMinutes": "abc"})",
       {"auth.authApiUrl is required when auth is enabled", "auth.appCode must be a non-empty string",
        "auth.idleTimeoutMinutes must be a non-negative number"}},
      {R"({"appCode": 5, "authApiUrl": null, "idleTimeoutMinutes": -1})",
       {"auth.appCode must be a non-empty string", "auth.authApiUrl must be a non-empty string",
        "auth.idleTimeoutMinutes must be a non-negative number"}},
  };
  // Each auth sits in a payload whose appConfig and pages pass, so only auth messages appear.
  for (const Case& c : cases) EXPECT_EQ(errors_of(payload_with(c.auth)), c.expected) << c.auth;

  // The auth messages come before those of the pages.
  EXPECT_EQ(errors_of(payload_with("{}", "[]")),
            (Messages{all_missing[0], all_missing[1], all_missing[2], "pages is required and must not be empty"}));
}

// Pages given as an empty array, an object or null, or left out, all give the same single message.
TEST(CustomChecks, PagesAndTheirMembers) {
  for (const char* pages : {"[]", "{}", "null"})
    EXPECT_EQ(errors_of(payload_with("", pages)), Messages{"pages is required and must not be empty"}) << pages;
  EXPECT_EQ(errors_of(R"({"appConfig": {}})"), Messages{"pages is required and must not be empty"});

  struct Case {
    const char* page;
    Messages expected;
  };
  // A non-object page gets every message. A pageId of 7 counts as present but, not being text, is
  // named '?'. Null members count as present, an empty id is named '', and only the object given
  // as fields is refused.
  const Case cases[] = {
      {R"(7)",
       {"pageId is required for each page", "primaryKey is required for page '?'",
        "displayField is required for page '?'", "apiPath is required for page '?'",
        "fields is required and must not be empty for page '?'", "pageTitle is required for page '?'"}},
      {R"({"pageId": 7})",
       {"primaryKey is required for page '?'", "displayField is required for page '?'",
        "apiPath is required for page '?'", "fields is required and must not be empty for page '?'",
        "pageTitle is required for page '?'"}},
      {R"({"pageId": "", "pageTitle": null, "primaryKey": null, "displayField": null, "apiPath": null, "fields": {}})",
       {"fields is required and must not be empty for page ''"}},
  };
  // Each case is the sole element of the pages array.
  for (const Case& c : cases)
    EXPECT_EQ(errors_of(payload_with("", std::string("[") + c.page + "]")), c.expected) << c.page;
}

// Filters get the element id "filter-{name}": one that takes the id of the status select or of
// the "More Filters" panel, or a name the page script cannot use, is refused. Only the filters
// the page shows are looked at.
TEST(CustomChecks, FilterIds) {
  // Removing kGoodPage's final '}' lets a features member be appended before the page is closed
  // again.
  auto page_with = [](const char* features) {
    std::string page = kGoodPage;
    page.pop_back();
    return payload_with("", "[" + page + R"(, "features": )" + features + "}]");
  };
  // A filter named "status" clashes only when enableStatusFilter is on, because the status select
  // then owns filter-status; the first "fine" case below has no status filter.
  EXPECT_EQ(errors_of(page_with(R"({"enableStatusFilter": true, "enableDataFilter": true,
                                    "dataFilters": [{"name": "status", "field": "status"}]})")),
            Messages{"dataFilters name 'status' of page 'orders' gives the element id 'filter-status', which the page "
                     "already uses"});
  // Underscores turn into hyphens in the id, so dropdown_panel gives filter-dropdown-panel, the
  // panel's id. "2nd" starts with a digit. Both errors are reported, in filter order.
  EXPECT_EQ(
      errors_of(page_with(R"({"enableDataFilter": true, "dataFilters": [{"name": "dropdown_panel", "field": "x"},
                                    {"name": "2nd", "field": "x"}]})")),
      (Messages{"dataFilters name 'dropdown_panel' of page 'orders' gives the element id 'filter-dropdown-panel', "
                "which the page already uses",
                "dataFilters name '2nd' of page 'orders' must be letters, digits and underscores, not starting "
                "with a digit"}));
  // These pass: status without the status filter; any name while enableDataFilter is the string
  // "true" rather than true, since filters not shown are not checked; and filters lacking a field
  // or a text name, which are skipped.
  for (const char* fine : {
           R"({"enableDataFilter": true, "dataFilters": [{"name": "status", "field": "status"}]})",
           R"({"enableDataFilter": "true", "dataFilters": [{"name": "bad-name", "field": "x"}]})",
           R"({"enableDataFilter": true, "dataFilters": [{"name": "bad-name"}, {"name": 5, "field": "x"}]})",
       })
    EXPECT_TRUE(errors_of(page_with(fine)).empty()) << fine;
}

}  // namespace
}  // namespace mivora
