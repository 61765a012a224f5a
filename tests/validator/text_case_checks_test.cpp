// Text-case values the pages ignore: warnings through the whole validator, so the page
// label and the order among the other messages are as the user reads them.

#include "validator_test_support.h"

namespace mivora::testing {
namespace {

// The three accepted values, which every expected warning ends with.
const std::string WORDS = "Valid values are: uppercase, lowercase, initcap";

// One page labelled p with the given fields and details (written as JSON arrays).
ValidationResult page(const std::string& fields_json, const std::string& details_json = "[]") {
  // fields and details are inserted as raw JSON, and details defaults to an empty array.
  return validate_pages_json(R"([{"pageId":"p","fields":)" + fields_json + R"(,"details":)" + details_json + "}]");
}

std::string text_field(const std::string& name, const std::string& text_case_json) {
  // textCase is inserted as raw JSON, so one helper covers strings, booleans, numbers and null.
  // Label and type are fixed, so no other warning arises.
  return R"({"name":")" + name + R"(","label":"L","type":"text","textCase":)" + text_case_json + "}";
}

// Matching is exact and case-sensitive. A truthy non-text value is quoted as its JSON text, while
// '', false, null and 0 each mean no text case. Detail fields are checked after the page's own
// fields and named with their detailId.
TEST(TextCaseChecks, WarningTable) {
  struct Case {
    std::string name;
    std::string fields;
    std::string details;
    Messages warnings;
  };
  const std::vector<Case> cases = {
      {"the three words pass",
       "[" + text_field("a", "\"uppercase\"") + "," + text_field("b", "\"lowercase\"") + "," +
           text_field("c", "\"initcap\"") + "]",
       "[]",
       {}},
      {"a near miss is named with the page, field and the words",
       "[" + text_field("sku", "\"upper\"") + "]",
       "[]",
       {"[p] Field 'sku' has textCase 'upper', which the pages ignore. " + WORDS}},
      {"letter case counts",
       "[" + text_field("a", "\"Uppercase\"") + "]",
       "[]",
       {"[p] Field 'a' has textCase 'Uppercase', which the pages ignore. " + WORDS}},
      {"a truthy non-text is written as JSON",
       "[" + text_field("a", "true") + "," + text_field("b", "1") + "]",
       "[]",
       {"[p] Field 'a' has textCase 'true', which the pages ignore. " + WORDS,
        "[p] Field 'b' has textCase '1', which the pages ignore. " + WORDS}},
      {"falsy values mean no text case",
       "[" + text_field("a", "\"\"") + "," + text_field("b", "false") + "," + text_field("c", "null") + "," +
           text_field("d", "0") + "]",
       "[]",
       {}},
      {"detail fields, after the page's own fields",
       "[" + text_field("a", "\"caps\"") + "]",
       R"([{"detailId":"lines","primaryKey":"id","fields":[)" + text_field("code", "\"upper\"") + "," +
           text_field("memo", "\"lowercase\"") + "]}]",
       {"[p] Field 'a' has textCase 'caps', which the pages ignore. " + WORDS,
        "[p] Detail 'lines' field 'code' has textCase 'upper', which the pages ignore. " + WORDS}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const ValidationResult r = page(c.fields, c.details);
    EXPECT_EQ(r.warnings, c.warnings);
    EXPECT_EQ(r.errors, Messages{});
    // An unknown textCase only warns; no case here makes the payload invalid.
    EXPECT_TRUE(r.is_valid);
  }
}

// Broken shapes around the member are other checks' business: no warning and no crash.
TEST(TextCaseChecks, OddShapesGiveNoTextCaseWarning) {
  // fields as an object, non-object field entries, and details holding a non-object or a non-array
  // fields.
  for (const std::string& pages : {std::string(R"([{"pageId":"p","fields":{"textCase":"x"}}])"),
                                   std::string(R"([{"pageId":"p","fields":[5, "textCase"]}])"),
                                   std::string(R"([{"pageId":"p","fields":[],"details":[5,{"fields":7}]}])")}) {
    SCOPED_TRACE(pages);
    // Only warnings that mention textCase are ruled out; other checks may still warn about these
    // shapes.
    for (const std::string& w : validate_pages_json(pages).warnings)
      EXPECT_EQ(w.find("textCase"), std::string::npos) << w;
  }
}

}  // namespace
}  // namespace mivora::testing
