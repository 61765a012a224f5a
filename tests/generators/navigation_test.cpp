/*
 * Checks the navigation model built from a payload. It covers pages grouped by their pageGroup
 * paths, a manual navigation block that overrides them, the flat fallback list, the lookup of page
 * references in the manual block, and the depth limit on nested groups. Each case compares compact
 * JSON output, so the member order inside every item is also asserted.
 */
#include "generators/navigation_generator.h"

#include <gtest/gtest.h>

#include "json/json_writer.h"
#include "list_test_support.h"

namespace mivora {
namespace {

using testing_support::json;

// Compact JSON keeps member order visible in the comparison.
std::string nav(const char* payload) { return to_json(build_navigation(json(payload))); }

// A group appears where its first page is met, and later pages join it in the order met; a path
// nests, so F with ["G","K"] joins a K group inside G. Group names are case-sensitive, so "g" is
// not "G", and non-string path parts are dropped. A missing title falls back to the id and a
// missing icon to element-2. A non-object entry, or a page without a string id or array path,
// lands at the top with an empty ref and label.
TEST(Navigation, GroupModeKeepsFirstMetOrder) {
  EXPECT_EQ(
      nav(R"({"pages": [
      {"pageId": "A", "pageTitle": "Alpha", "pageGroup": ["G"]},
      {"pageId": "B", "pageIcon": "bee", "pageGroup": ["G"]},
      {"pageId": "C", "pageTitle": "Gamma"},
      {"pageId": "D", "pageGroup": ["H", "K"]},
      {"pageId": "E", "pageGroup": ["H"]},
      {"pageId": "F", "pageGroup": ["G", "K"]},
      {"pageId": "I", "pageGroup": ["g", 7]},
      {"pageId": 5, "pageGroup": "top"},
      "odd"
    ]})"),
      R"({"items":[)"
      R"({"type":"group","label":"G","children":[)"
      R"({"type":"page","pageRef":"A","label":"Alpha","icon":"element-2"},)"
      R"({"type":"page","pageRef":"B","label":"B","icon":"bee"},)"
      R"({"type":"group","label":"K","children":[{"type":"page","pageRef":"F","label":"F","icon":"element-2"}]}]},)"
      R"({"type":"page","pageRef":"C","label":"Gamma","icon":"element-2"},)"
      R"({"type":"group","label":"H","children":[)"
      R"({"type":"group","label":"K","children":[{"type":"page","pageRef":"D","label":"D","icon":"element-2"}]},)"
      R"({"type":"page","pageRef":"E","label":"E","icon":"element-2"}]},)"
      R"({"type":"group","label":"g","children":[{"type":"page","pageRef":"I","label":"I","icon":"element-2"}]},)"
      R"({"type":"page","pageRef":"","label":"","icon":"element-2"},)"
      R"({"type":"page","pageRef":"","label":"","icon":"element-2"}]})");
}

// With a manual block, pages only lend labels and icons: the later of the two Q pages wins, and
// the unknown ref X labels itself. Members already present stay as they are, even a null label or
// an item's own icon, and added members come after them. A non-string type becomes "page" in
// place, and a group without children gets an empty list. Separators and unknown types such as
// "Page" pass through untouched.
TEST(Navigation, ManualBlockWinsOverPageGroups) {
  // The validator warns that pageGroup is ignored here; the model simply does not use it.
  EXPECT_EQ(nav(R"({
      "pages": [
        {"pageId": "P", "pageTitle": "Pee", "pageIcon": "p-icon", "pageGroup": ["Ignored"]},
        {"pageId": "Q", "pageTitle": "Queue"},
        {"pageId": "Q", "pageTitle": "Queue 2", "pageIcon": "q2"}
      ],
      "navigation": {"items": [
        {"type": "group", "label": "S", "icon": "folder", "children": [
          {"pageRef": "Q"},
          {"type": "separator", "children": [{"pageRef": "P"}]},
          {"type": "page", "pageRef": "X", "badge": "new"}
        ]},
        {"pageRef": "P", "icon": "own"},
        {"type": 3, "pageRef": "P", "label": null},
        {"type": "group"},
        {"type": "Page", "pageRef": "P"},
        "odd"
      ]}
    })"),
            R"({"items":[)"
            R"({"type":"group","label":"S","icon":"folder","children":[)"
            R"({"pageRef":"Q","type":"page","label":"Queue 2","icon":"q2"},)"
            R"({"type":"separator","children":[{"pageRef":"P"}]},)"
            R"({"type":"page","pageRef":"X","badge":"new","label":"X","icon":"element-2"}]},)"
            R"({"pageRef":"P","icon":"own","type":"page","label":"Pee"},)"
            R"({"type":"page","pageRef":"P","label":null,"icon":"p-icon"},)"
            R"({"type":"group","children":[]},)"
            R"({"type":"Page","pageRef":"P"},)"
            R"({"type":"page","label":"","icon":"element-2"}]})");
}

// A truthy navigation of any shape replaces the pages entirely, even an object whose items are not
// an array or are empty.
TEST(Navigation, TruthyNavigationOfAnyShapeGivesNoItems) {
  const char* pages = R"("pages": [{"pageId": "A", "pageGroup": ["G"]}])";
  for (const char* navigation : {"true", "1", "\"menu\"", "[1]", R"({"items": "no"})", R"({"items": []})"}) {
    SCOPED_TRACE(navigation);
    EXPECT_EQ(nav((std::string("{") + pages + R"(, "navigation": )" + navigation + "}").c_str()), R"({"items":[]})");
  }
}

// Falsy navigation values, an empty object among them, fall back to the pages; with no groups the
// items carry no type member.
TEST(Navigation, FalsyNavigationFallsBackToPages) {
  for (const char* navigation : {"null", "false", "0", "\"\"", "[]", "{}"}) {
    SCOPED_TRACE(navigation);
    EXPECT_EQ(
        nav((std::string(R"({"pages": [{"pageId": "A", "pageTitle": "Alpha"}, {"pageIcon": "i"}], "navigation": )") +
             navigation + "}")
                .c_str()),
        R"({"items":[{"pageRef":"A","label":"Alpha","icon":"element-2"},{"pageRef":"","label":"","icon":"i"}]})");
  }
  // A payload that is not an object gives an empty list, and so do pages that are not an array.
  EXPECT_EQ(nav("[1, 2]"), R"({"items":[]})");
  EXPECT_EQ(nav(R"({"pages": {"pageId": "A"}})"), R"({"items":[]})");
}

// The second argument false leaves out icons, even a page's own one.
TEST(Navigation, FlatListWithoutIcons) {
  const JsonValue pages = json(R"([{"pageId": "P", "pageTitle": "Pee", "pageIcon": "x"}, {"pageId": "Q"}])");
  EXPECT_EQ(to_json(build_flat_navigation(pages.as_array(), false)),
            R"({"items":[{"pageRef":"P","label":"Pee"},{"pageRef":"Q","label":"Q"}]})");
}

TEST(Navigation, PageReferencesAreFoundOnlyInTheManualBlock) {
  const JsonValue payload = json(R"({
    "pages": [{"pageId": "grouped", "pageGroup": ["G"]}],
    "navigation": {"items": [
      {"type": "separator", "pageRef": "sep"},
      {"type": "group", "children": {"pageRef": "bad"}},
      {"type": "group", "children": [{"type": "group", "children": [{"pageRef": "deep"}]}]},
      {"pageRef": "top"}
    ]}
  })");
  // Only pageRefs of page items in the manual block count, found through nested group children
  // arrays. Separators, children given as an object, case variants and pages placed by pageGroup
  // do not count, and with no manual block nothing is found.
  EXPECT_TRUE(is_page_in_navigation(payload, "deep"));
  EXPECT_TRUE(is_page_in_navigation(payload, "top"));
  EXPECT_FALSE(is_page_in_navigation(payload, "Top"));
  EXPECT_FALSE(is_page_in_navigation(payload, "sep"));
  EXPECT_FALSE(is_page_in_navigation(payload, "bad"));
  EXPECT_FALSE(is_page_in_navigation(payload, "grouped"));
  EXPECT_FALSE(is_page_in_navigation(json(R"({"pages": [{"pageId": "a"}]})"), "a"));
}

// Three nested groups stop the program even when the innermost one is empty, while two groups
// holding a page at the third level are built normally.
TEST(NavigationDeathTest, GroupsBeyondTheDepthLimitStopTheProgram) {
  const JsonValue too_deep = json(R"({"navigation": {"items": [
      {"type": "group", "children": [{"type": "group", "children": [{"type": "group", "children": []}]}]}]}})");
  EXPECT_DEATH(build_navigation(too_deep), "Navigation nesting exceeds maximum depth of 3");
  const JsonValue deepest_allowed = json(R"({"navigation": {"items": [
      {"type": "group", "children": [{"type": "group", "children": [{"pageRef": "x"}]}]}]}})");
  EXPECT_EQ(
      to_json(build_navigation(deepest_allowed)),
      R"({"items":[{"type":"group","children":[{"type":"group","children":[{"pageRef":"x","type":"page","label":"x","icon":"element-2"}]}]}]})");
}

}  // namespace
}  // namespace mivora
