// The manual navigation block: entry checks, item rules, depth limit and scope.

#include "validator_test_support.h"

namespace mivora::testing {
namespace {

// Page "a" has no fields, which passes, and "dash" is a full dashboard, so pageRef "a" or "dash"
// resolves while any other id does not.
const std::string PAGES = R"([{"pageId":"a"},{"pageId":"dash","pageType":"dashboard","pageTitle":"D",
  "dataSources":{"s":{"url":"/x"}},"rows":[{"columns":[{"colSpan":{"md":6},"widgets":[
  {"widgetId":"w","widgetType":"list","title":"T","dataSource":"s"}]}]}]}])";

std::vector<MessageCase> navigation_cases() {
  // A null navigation passes, but false does not. Missing or non-array items give one message, and
  // empty items pass. An item without a type, or with a non-string type, is treated as a page and
  // needs a pageRef. An invalid type stops the item, so its badgeColor and pageRef "zz" go
  // unreported. A group without a label still has its children checked. Only a non-empty icon on a
  // depth-2 page item gives the second-list message. A fourth level is reported on the third
  // group's children, and nothing inside it is checked.
  return {
      {"null navigation", "null", {}, {}},
      {"false navigation", "false", {"navigation must be an object, got bool"}, {}},
      {"no items", "{}", {"navigation.items must be an array of navigation items"}, {}},
      {"items not an array", R"({"items":{}})", {"navigation.items must be an array of navigation items"}, {}},
      {"empty items", R"({"items":[]})", {}, {}},
      {"string item", R"({"items":["a"]})", {"navigation.items[0] must be an object, got str"}, {}},
      {"no type and no pageRef",
       R"({"items":[{}]})",
       {"navigation.items[0].pageRef must be provided when type='page'"},
       {}},
      {"non-string type counts as page", R"({"items":[{"type":5,"pageRef":"a"}]})", {}, {}},
      {"invalid type ends the item",
       R"({"items":[{"type":"link","badgeColor":"blue","pageRef":"zz"}]})",
       {"navigation.items[0].type is invalid: 'link'. Valid types: group, page, separator"},
       {}},
      {"group without label, then its children",
       R"({"items":[{"type":"group","children":[{"pageRef":"zz"}]}]})",
       {"navigation.items[0].label must be provided when type='group'",
        "navigation.items[0].children[0].pageRef 'zz' does not match any pageId in 'pages'. Add the page or fix the "
        "reference."},
       {}},
      {"group with empty children",
       R"({"items":[{"type":"group","label":"G","children":[]}]})",
       {"navigation.items[0].children must be a non-empty array when type='group'"},
       {}},
      {"separator badge colour",
       R"({"items":[{"type":"separator","badgeColor":"blue"},{"type":"separator","badgeColor":3}]})",
       {"navigation.items[0].badgeColor is invalid: 'blue'. Valid colors: danger, info, primary, success, warning",
        "navigation.items[1].badgeColor is invalid: ''. Valid colors: danger, info, primary, success, warning"},
       {}},
      {"badge colour null is absent", R"({"items":[{"pageRef":"a","badgeColor":null}]})", {}, {}},
      {"icons below depth 1",
       R"({"items":[{"type":"group","label":"G","icon":"x","children":[
            {"pageRef":"a","icon":"i"},{"pageRef":"a","icon":""},{"type":"separator","icon":"i"}]}]})",
       {},
       {"navigation.items[0].children[0].icon is set at depth 2 but icons are only rendered at depth 1; this icon will "
        "be ignored."}},
      {"pageRef to a dashboard page passes", R"({"items":[{"pageRef":"dash"}]})", {}, {}},
      {"message order within an item: type, badge, icon, pageRef",
       R"({"items":[{"type":"group","label":"G","children":[{"badgeColor":"x","icon":"i","pageRef":""}]}]})",
       {"navigation.items[0].children[0].badgeColor is invalid: 'x'. Valid colors: danger, info, primary, success, "
        "warning",
        "navigation.items[0].children[0].pageRef must be provided when type='page'"},
       {"navigation.items[0].children[0].icon is set at depth 2 but icons are only rendered at depth 1; this icon will "
        "be ignored."}},
      {"fourth level is reported once and not walked",
       R"({"items":[{"type":"group","label":"1","children":[{"type":"group","label":"2","children":[
            {"type":"group","label":"3","children":[{"type":"nonsense"},{"pageRef":"zz"}]}]}]}]})",
       {"navigation.items[0].children[0].children[0].children exceeds the maximum nesting depth of 3. Flatten the "
        "structure or remove the deepest group."},
       {}},
  };
}

TEST(NavigationChecks, MessageTable) {
  // Each case's input is the navigation value, added as a member next to PAGES.
  for (const auto& c : navigation_cases()) expect_messages(validate_pages_json(PAGES, "\"navigation\":" + c.input), c);
}

TEST(NavigationChecks, UnknownPageRefIsAWarningInFormScopeOnly) {
  const std::string nav = R"("navigation":{"items":[{"pageRef":"ghost"}]})";
  // In the default call, the unknown pageRef is an error that suggests adding the page.
  EXPECT_EQ(validate_pages_json(PAGES, nav).errors, Messages{"navigation.items[0].pageRef 'ghost' does not match any "
                                                             "pageId in 'pages'. Add the page or fix the reference."});
  // In Form scope with "a", the same reference becomes a warning with different advice, and the
  // result stays valid.
  ValidationResult form = validate_payload(payload_with_pages(PAGES, nav), ValidationScope::Form, "a");
  EXPECT_TRUE(form.is_valid);
  EXPECT_EQ(form.warnings, Messages{"navigation.items[0].pageRef 'ghost' does not match any pageId in 'pages'. "
                                    "Sidebar will filter at runtime based on existing output files."});
}

TEST(NavigationChecks, NoPagesMakesEveryPageRefUnknown) {
  // This payload has appConfig and navigation but no pages member.
  ValidationResult r = validate_payload(
      parse(std::string("{\"appConfig\":") + VALID_APP_CONFIG + R"(,"navigation":{"items":[{"pageRef":"a"}]}})"),
      ValidationScope::App);
  // The pages error comes first, and with no pages even "a" is an unknown reference.
  EXPECT_EQ(r.errors, (Messages{"pages is not defined or the array is empty",
                                "navigation.items[0].pageRef 'a' does not match any pageId in 'pages'. Add the page or "
                                "fix the reference."}));
}

}  // namespace
}  // namespace mivora::testing
