// The catalog publishes the validator's own vocabulary: same lists, same order, same limits.

#include "validator/catalog.h"
#include "json/json_writer.h"
#include "validator/vocabulary.h"
#include "validator_test_support.h"

namespace mivora::testing {
namespace {

// Turns a WordList into a JsonArray with one element per word, in the list's own order, so
// comparing it with a catalog member checks both the words and their order.
JsonValue words(WordList list) {
  JsonArray a;
  for (auto w : list) a.emplace_back(w);
  return a;
}

// Follows `path` one member at a time from `doc`. At the first missing key it records a non-fatal
// failure naming that key and returns json_null(), so the test keeps running and any comparison
// against the result then fails too.
const JsonValue& at(const JsonValue& doc, std::initializer_list<std::string_view> path) {
  const JsonValue* v = &doc;
  for (auto key : path) {
    v = v->get(key);
    if (!v) {
      ADD_FAILURE() << "missing catalog member " << key;
      return json_null();
    }
  }
  return *v;
}

// Each row pairs a member path in the catalog with the validator constant it has to equal, element
// by element and in the same order.
TEST(Catalog, EveryPublishedListIsTheValidatorsList) {
  const JsonValue doc = build_udf_catalog();
  const std::vector<std::pair<std::vector<std::string_view>, WordList>> published = {
      {{"fields", "validFieldTypes"}, VALID_FIELD_TYPES},
      {{"fields", "validEditorModes"}, VALID_EDITOR_MODES},
      {{"fields", "validIdgenFieldTypes"}, VALID_IDGEN_FIELD_TYPES},
      {{"fields", "validIdgenModes"}, VALID_IDGEN_MODES},
      {{"fields", "validIdgenFormats"}, VALID_IDGEN_FORMATS},
      {{"fields", "validBadgeColors"}, VALID_BADGE_COLORS},
      {{"navigation", "validNavItemTypes"}, VALID_NAV_ITEM_TYPES},
      {{"appConfig", "requiredFields"}, REQUIRED_APP_CONFIG_FIELDS},
      {{"dashboard", "pageTypes"}, VALID_PAGE_TYPES},
      {{"dashboard", "widgetTypes"}, VALID_WIDGET_TYPES},
      {{"dashboard", "chartEngines"}, VALID_CHART_ENGINES},
      {{"dashboard", "pieShapes"}, VALID_PIE_SHAPES},
      {{"dashboard", "widgetsRequiringFields"}, WIDGETS_REQUIRING_FIELDS},
      {{"dashboard", "widgetsWithoutChart"}, WIDGETS_WITHOUT_CHART},
      {{"dashboard", "dataSourceMethods"}, DATA_SOURCE_METHODS},
      {{"dashboard", "colspan", "breakpoints"}, COLSPAN_BREAKPOINTS},
      {{"dashboard", "allowedPageFields"}, DASHBOARD_ALLOWED_PAGE_FIELDS},
      {{"dashboard", "forbiddenFields"}, DASHBOARD_FORBIDDEN_FIELDS},
      {{"dashboard", "deprecatedFields"}, DEPRECATED_WIDGET_FIELDS},
  };
  // Pins the size of the table, so a row added or dropped without changing 19 fails here; the
  // message records which lists stay out of the catalog.
  EXPECT_EQ(published.size(), 19u) << "every list but the two chart-format lists is published";
  for (const auto& [path, list] : published) {
    const JsonValue* v = &doc;
    // Once a key is missing, `v` stays nullptr for the rest of the path instead of being
    // dereferenced; the ASSERT below then stops the test and names the last key of the path.
    for (auto key : path) v = v ? v->get(key) : nullptr;
    ASSERT_NE(v, nullptr) << path.back();
    EXPECT_EQ(*v, words(list)) << path.back();
  }
  // pageIdPattern is a pattern, not a WordList, so it is compared as the text of PAGE_ID_PATTERN.
  EXPECT_EQ(at(doc, {"navigation", "pageIdPattern"}), JsonValue(PAGE_ID_PATTERN.text()));
}

// The catalog is built in-process and compared with a literal document, so any change to a list, a
// limit or the member order fails here.
TEST(Catalog, ExactDocument) {
  // The document is an external interface: member order and values are pinned here.
  const char* expected = R"({
  "udfCatalogVersion": 1,
  "fields": {
    "validFieldTypes": ["checkbox","date","number","select","text","textarea","time","timestamp"],
    "validEditorModes": ["hidden","readonly"],
    "validIdgenFieldTypes": ["number","text","textarea"],
    "validIdgenModes": ["code","number","pin","random","serial"],
    "validIdgenFormats": ["text","yyyy","yyyymm","yyyymmdd"],
    "validBadgeColors": ["danger","info","primary","success","warning"]
  },
  "navigation": {
    "validNavItemTypes": ["group","page","separator"],
    "navMaxDepth": 3,
    "pageGroupMaxLevels": 2,
    "pageIdPattern": "^[a-zA-Z0-9_-]+$"
  },
  "appConfig": {
    "requiredFields": ["appName","appCode","plugin","apiBaseUrl"],
    "port": {"min": 1, "max": 65535},
    "numberFormat": {"decimalPlaces": {"min": 0, "max": 20}}
  },
  "dashboard": {
    "pageTypes": ["crud","dashboard"],
    "widgetTypes": ["column","bar","pie","area","mini-bar","progress","list"],
    "chartEngines": ["amcharts","apexcharts"],
    "pieShapes": ["donut","pie","semi-donut","semi-pie"],
    "widgetsRequiringFields": ["column","bar","pie","area"],
    "widgetsWithoutChart": ["progress","list"],
    "dataSourceMethods": ["GET","POST"],
    "colspan": {"breakpoints": ["base","sm","md","lg","xl","xxl"], "min": 1, "max": 12},
    "allowedPageFields": ["dataSources","pageGroup","pageIcon","pageId","pageSubject","pageSubtitle","pageTitle","pageType","rows"],
    "forbiddenFields": ["apiPath","primaryKey","displayField","fields","fieldRows","details","workflowActions","workflow","fieldStates","features"],
    "deprecatedFields": ["chart.library","chart.orientation"]
  }
})";
  const JsonValue doc = build_udf_catalog();
  // Compact texts compare member order too, and numbers by kind (1 is not "1" or 1.0).
  EXPECT_EQ(to_json(doc), to_json(parse(expected)));
  // Equal compact text does not by itself show how a number is stored, so these two members are
  // checked directly to be unsigned: the version 1 and a minimum of 0.
  EXPECT_TRUE(at(doc, {"udfCatalogVersion"}).is_unsigned());
  EXPECT_TRUE(at(doc, {"appConfig", "numberFormat", "decimalPlaces", "min"}).is_unsigned());
  // A second build must print the same text as the first, so the document cannot depend on earlier
  // calls or on the iteration order of a container.
  EXPECT_EQ(to_json(build_udf_catalog()), to_json(doc));
}

// Each limit is read from the catalog, then a payload exactly at the limit and one just past it is
// validated, so the published number and the check move together.
TEST(Catalog, LimitsAreTheOnesTheChecksEnforce) {
  const JsonValue doc = build_udf_catalog();
  // The port bounds in the catalog are exactly where the check flips.
  const auto port_max = at(doc, {"appConfig", "port", "max"}).as_unsigned();
  // Builds a minimal payload with one page "a", overwrites appConfig.port and counts the errors in
  // App scope. With the published max 65535, port 65535 gives 0 errors and 65536 gives 1.
  auto port_errors = [](std::uint64_t port) {
    JsonValue p = payload_with_pages(R"([{"pageId":"a"}])");
    p.as_object()["appConfig"].as_object().set("port", JsonValue(port));
    return validate_payload(p, ValidationScope::App).errors.size();
  };
  EXPECT_EQ(port_errors(port_max), 0u);
  EXPECT_EQ(port_errors(port_max + 1), 1u);
  // Only the accepted side of the minimum is probed; the rejected side is checked for the maximum
  // alone.
  EXPECT_EQ(port_errors(at(doc, {"appConfig", "port", "min"}).as_unsigned()), 0u);

  // Navigation nested one level deeper than navMaxDepth is refused, at navMaxDepth it is not.
  const auto depth = at(doc, {"navigation", "navMaxDepth"}).as_unsigned();
  // levels = 1 is a bare pageRef item, and each further level wraps it in a group. For example, 3
  // gives group(group(pageRef)), which passes at navMaxDepth 3, while 4 levels gives exactly one
  // error.
  auto nested = [](std::uint64_t levels) {
    std::string item = R"({"pageRef":"a"})";
    for (std::uint64_t i = 1; i < levels; ++i) item = R"({"type":"group","label":"g","children":[)" + item + "]}";
    // The second argument is the navigation member text added to the payload; the page list holds
    // only page "a", which the pageRef points at.
    return validate_pages_json(R"([{"pageId":"a"}])", R"("navigation":{"items":[)" + item + "]}").errors.size();
  };
  EXPECT_EQ(nested(depth), 0u);
  EXPECT_EQ(nested(depth + 1), 1u);

  // A pageGroup of pageGroupMaxLevels levels passes, one more fails.
  const auto levels = at(doc, {"navigation", "pageGroupMaxLevels"}).as_unsigned();
  // Builds a pageGroup array of n strings "g0", "g1", …; the `i ?` test puts a comma before every
  // entry but the first. For example, n = 2 gives ["g0","g1"].
  auto grouped = [](std::uint64_t n) {
    std::string group = "[";
    for (std::uint64_t i = 0; i < n; ++i) group += (i ? ",\"g" : "\"g") + std::to_string(i) + "\"";
    return validate_pages_json(R"([{"pageId":"a","pageGroup":)" + group + "]}]").errors.size();
  };
  EXPECT_EQ(grouped(levels), 0u);
  EXPECT_EQ(grouped(levels + 1), 1u);
}

}  // namespace
}  // namespace mivora::testing
