// The plugin's own payload checks.

#include <gtest/gtest.h>

#include "basic_test_support.h"

namespace mivora {
namespace {

using basic_test::parse;
using Messages = std::vector<std::string>;

// Runs the plugin's validate on the parsed payload and returns the errors in the order validate
// gave them, so tests compare whole lists. It also checks two things about every call: validate
// gives no warnings, and is_valid is true exactly when the error list is empty.
Messages errors_of(std::string_view payload) {
  VanillaJsBasicPlugin plugin;
  const ValidationResult result = plugin.validate(parse(payload));
  EXPECT_TRUE(result.warnings.empty());
  EXPECT_EQ(result.is_valid, result.errors.empty());
  return result.errors;
}

// A page with every required member, which passes on its own. Its last character is the closing
// brace of the page object, which with_filters depends on.
const char* kGoodPage =
    R"({"pageId": "orders", "pageTitle": "Orders", "primaryKey": "id", "displayField": "no", "apiPath": "orders",
        "fields": [{"name": "no"}]})";

TEST(BasicChecks, PagesAreRequired) {
  // An absent pages member, an empty array, an object and a top-level array all give this one
  // message and nothing else.
  for (const char* payload : {R"({})", R"({"pages": []})", R"({"pages": {}})", R"([])"})
    EXPECT_EQ(errors_of(payload), Messages{"pages is required and must not be empty"}) << payload;
  EXPECT_TRUE(errors_of(std::string(R"({"pages": [)") + kGoodPage + "]}").empty());
}

TEST(BasicChecks, PageMembers) {
  struct Case {
    const char* page;
    Messages expected;
  };
  // A page that is not an object gets all six messages, with '?' standing for its name. Values of
  // the wrong type still count as present, so only the empty fields list is reported. A numeric
  // pageId is also named '?'. An empty pageId counts as present and is shown as ''.
  const Case cases[] = {
      {R"("text")",
       {"pageId is required for each page", "primaryKey is required for page '?'",
        "displayField is required for page '?'", "apiPath is required for page '?'",
        "fields is required and must not be empty for page '?'", "pageTitle is required for page '?'"}},
      {R"({"pageId": 42, "pageTitle": 1, "primaryKey": null, "displayField": 1, "apiPath": [], "fields": []})",
       {"fields is required and must not be empty for page '?'"}},
      {R"({"pageId": "", "fields": [1]})",
       {"primaryKey is required for page ''", "displayField is required for page ''", "apiPath is required for page ''",
        "pageTitle is required for page ''"}},
  };
  // Each case is wrapped as the only element of pages.
  for (const Case& c : cases) EXPECT_EQ(errors_of(std::string(R"({"pages": [)") + c.page + "]}"), c.expected) << c.page;

  // Page by page: every message of the first page before those of the second.
  EXPECT_EQ(errors_of(R"({"pages": [{"pageId": "a", "pageTitle": 1, "primaryKey": 1, "displayField": 1, "apiPath": 1},
                                    {"pageId": "b", "pageTitle": 1, "displayField": 1, "apiPath": 1, "fields": [1]}]})"),
            (Messages{"fields is required and must not be empty for page 'a'", "primaryKey is required for page 'b'"}));
}

// A data filter's element id is "filter-" and its name in kebab case: some names would
// give a second element with an id the page already uses.
TEST(BasicChecks, FilterNamesThatCollideWithPageIds) {
  // pop_back drops kGoodPage's closing brace, so the features member lands inside the page object
  // before the braces are closed again. The status argument switches the status filter on or off.
  auto with_filters = [](const char* status, const char* filters) {
    std::string page = kGoodPage;
    page.pop_back();
    return std::string(R"({"pages": [)") + page + R"(, "features": {"enableDataFilter": true, "enableStatusFilter": )" +
           status + R"(, "dataFilters": )" + filters + "}}]}";
  };
  // With the status filter on, the page already uses filter-status.
  EXPECT_EQ(errors_of(with_filters("true", R"([{"name": "status"}])")),
            Messages{"dataFilters name 'status' of page 'orders' gives the element id 'filter-status', which the page "
                     "already uses"});
  EXPECT_TRUE(errors_of(with_filters("false", R"([{"name": "status"}])")).empty());
  // This id collides whether or not the status filter is on.
  EXPECT_EQ(errors_of(with_filters("false", R"([{"name": "dropdown_panel"}])")),
            Messages{"dataFilters name 'dropdown_panel' of page 'orders' gives the element id "
                     "'filter-dropdown-panel', which the page already uses"});
  // A single message names the repeated order_date pair, and order__date draws no message of its
  // own.
  EXPECT_EQ(
      errors_of(with_filters("false", R"([{"name": "order_date"}, {"name": "order__date"}, {"name": "order_date"}])")),
      Messages{"dataFilters names 'order_date' and 'order_date' of page 'orders' give the same element id "
               "'filter-order-date'"});
  // "_2nd" too: its variable would be named snake_to_camel("_2nd") + "Filter", "2ndFilter".
  const char* not_identifiers =
      R"([{"name": "order-date"}, {"name": "2nd"}, {"label": "no name"}, {"name": "a b"}, {"name": "_2nd"}])";
  const Messages refused = errors_of(with_filters("false", not_identifiers));
  // There is one error per entry, including the entry that has no name at all.
  ASSERT_EQ(refused.size(), 5u);
  EXPECT_EQ(refused[0],
            "dataFilters name 'order-date' of page 'orders' must be letters, digits and underscores, "
            "not starting with a digit");
  // The entry without a name is reported with an empty name.
  EXPECT_NE(refused[2].find("name '' of page"), std::string::npos);
  // With the status filter on, names that map to other ids are accepted.
  EXPECT_TRUE(errors_of(with_filters("true", R"([{"name": "region"}, {"name": "warehouse_id"}])")).empty());
}

}  // namespace
}  // namespace mivora
