// The outer page frame: `pages` itself, labels, pageId, pageGroup, pageType, displayField.

#include "validator_test_support.h"

namespace mivora::testing {
namespace {

// Shared ending of the pageId pattern error; each expectation puts "[label] pageId '<id>'" in
// front of it. The export filter name error in the section tests uses the same pattern without the
// path separator note.
const std::string PAGE_ID_MESSAGE_TAIL =
    " is invalid. Must match pattern ^[a-zA-Z0-9_-]+$ (letters, digits, hyphen, underscore only; no path separators)";

// Pages that are missing or cannot be used give exactly one error and no warnings.
TEST(PageChecks, UnusablePagesEndThePageChecks) {
  // Empty array, null, empty object, zero, false and the empty string all read as "not defined or
  // empty".
  for (const char* pages : {"[]", "null", "{}", "0", "false", "\"\""}) {
    SCOPED_TRACE(pages);
    ValidationResult r = validate_pages_json(pages);
    EXPECT_EQ(r.errors, Messages{"pages is not defined or the array is empty"});
    EXPECT_TRUE(r.warnings.empty());
  }
  // These values get the second message instead: {} goes with the first group, while {"a":1}, true
  // and a non-empty string land here.
  for (const char* pages : {R"({"a":1})", "true", "\"x\""}) {
    SCOPED_TRACE(pages);
    EXPECT_EQ(validate_pages_json(pages).errors, Messages{"pages must be an array containing at least 1 page"});
  }
  // A non-empty array passes the frame check even when its only element is not a page object. The
  // number gives no message at all.
  ValidationResult only_number = validate_pages_json("[5]");
  EXPECT_TRUE(only_number.errors.empty());
  EXPECT_TRUE(only_number.warnings.empty());
}

// Expectations list messages in exact order. An invalid string pageId ends that page only: its
// pageGroup, pageType and fields go unchecked, yet the next page is still checked. The pattern
// must cover the whole id, so a trailing line break fails. An empty id gives an empty label and
// stops the displayField check. A non-string pageId is labelled by its zero-based position,
// page[2] for the third page, and that page's later checks still run.
TEST(PageChecks, MessageTable) {
  // pageGroup allows two levels and names each bad element by index. Blank text counts as empty,
  // and null or [] pass. pageType is compared case-sensitively. A wrong or non-string pageType
  // ends the page, so fields [5] and the field checks go unreported.
  const std::vector<MessageCase> cases = {
      {"invalid pageId ends that page only",
       R"([{"pageId":"a/b","pageGroup":"x","pageType":"Dashboard","fields":[5]},{"pageId":"ok","pageType":"bad"}])",
       {"[a/b] pageId 'a/b'" + PAGE_ID_MESSAGE_TAIL, "[ok] pageType 'bad' is invalid. Valid types: crud, dashboard"},
       {}},
      {"pageId with a trailing line break",
       R"([{"pageId":"ab\n"}])",
       {"[ab\n] pageId 'ab\n'" + PAGE_ID_MESSAGE_TAIL},
       {}},
      {"empty pageId: empty label",
       R"([{"pageId":"","displayField":"q"}])",
       {"[] pageId ''" + PAGE_ID_MESSAGE_TAIL},
       {}},
      {"numeric pageId: positional label, not a text",
       R"([{"pageId":"a"},{"pageId":"b"},{"pageId":7,"displayField":"q"}])",
       {"[page[2]] pageId must be a string, got int"},
       {"[page[2]] displayField 'q' is not found in the 'fields' definition"}},
      {"pageGroup of three strings",
       R"([{"pageId":"p","pageGroup":["a","b","c"]}])",
       {"[p] pageGroup has 3 levels but the maximum allowed is 2 (page itself occupies the third level)."},
       {}},
      {"pageGroup elements",
       R"([{"pageId":"p","pageGroup":["A"," \t",3]}])",
       {"[p] pageGroup has 3 levels but the maximum allowed is 2 (page itself occupies the third level).",
        "[p] pageGroup[1] must be a non-empty string", "[p] pageGroup[2] must be a string, got int"},
       {}},
      {"pageGroup as a string",
       R"([{"pageId":"p","pageGroup":"Sales"}])",
       {"[p] pageGroup must be an array of strings, got str"},
       {}},
      {"pageGroup null and empty", R"([{"pageId":"p","pageGroup":null},{"pageId":"q","pageGroup":[]}])", {}, {}},
      {"pageType Dashboard (capital) ends the page",
       R"([{"pageId":"p","pageType":"Dashboard","fields":[5]}])",
       {"[p] pageType 'Dashboard' is invalid. Valid types: crud, dashboard"},
       {}},
      // Which checks apply is unknown: the page's own checks are left out.
      {"numeric pageType is refused",
       R"([{"pageId":"p","pageType":3,"fields":[{"name":"a","label":"A"}]}])",
       {"[p] pageType must be a string, got int"},
       {}},
      {"displayField",
       R"([{"pageId":"p","displayField":"name"},{"pageId":"q","displayField":""},
                          {"pageId":"r","displayField":"n","fields":[{"name":"n","label":"N","type":"text"}]}])",
       {},
       {"[p] displayField 'name' is not found in the 'fields' definition"}},
      {"case clashes after all pages, in the order found",
       R"([{"pageId":"a","pageGroup":["Sales"]},{"pageId":"b","pageGroup":["sales"]},
          {"pageId":"c","pageGroup":["SALES","Sales"]},{"pageId":"d","pageGroup":["sales"]},
          {"pageId":"e","pageGroup":[" Sales"]}])",
       {},
       {"pageGroup label 'sales' differs from previously seen 'Sales' only by case; these will be treated as separate "
        "groups. Use a single consistent casing if grouping is intended.",
        "pageGroup label 'SALES' differs from previously seen 'Sales' only by case; these will be treated as separate "
        "groups. Use a single consistent casing if grouping is intended.",
        "pageGroup label 'sales' differs from previously seen 'Sales' only by case; these will be treated as separate "
        "groups. Use a single consistent casing if grouping is intended."}},
      {"full lower-casing groups non-ASCII forms",
       R"([{"pageId":"a","pageGroup":["ÄRGER"]},{"pageId":"b","pageGroup":["ärger"]}])",
       {},
       {"pageGroup label 'ärger' differs from previously seen 'ÄRGER' only by case; these will be treated as separate "
        "groups. Use a single consistent casing if grouping is intended."}},
  };
  // Case clashes are warned only after all pages. Each later label is compared with the first form
  // seen, so 'SALES' in page c and 'sales' in page d are both set against 'Sales'. ' Sales' with a
  // leading blank gives no clash, so labels are not trimmed before comparing. The lower-casing
  // also folds non-ASCII letters such as Ä.
  for (const auto& c : cases) expect_messages(validate_pages_json(c.input), c);
}

// With a navigation block present, pageGroup is ignored. The warning names p1 and p2 in page order
// and leaves out p3, which has no group. It also leaves out x/y, whose invalid id ends its checks.
// This warning comes before the case clash warning.
TEST(PageChecks, ManualNavigationMakesPageGroupsMoot) {
  const std::string pages =
      R"([{"pageId":"p1","pageGroup":["G"]},{"pageId":"p2","pageGroup":["g"]},{"pageId":"p3"},
          {"pageId":"x/y","pageGroup":["G"]}])";
  const std::string moot =
      "pageGroup is defined on the following pages but will be ignored because manual 'navigation' block is present: "
      "p1, p2. Remove the manual navigation block to use auto-derive, or remove pageGroup to silence this warning.";
  const std::string clash =
      "pageGroup label 'g' differs from previously seen 'G' only by case; these will be treated as separate groups. "
      "Use a single consistent casing if grouping is intended.";
  // An empty object and false both count as a present block here.
  for (const char* nav : {R"("navigation":{})", R"("navigation":false)"}) {
    SCOPED_TRACE(nav);
    ValidationResult r = validate_pages_json(pages, nav);
    // The empty or false block is itself an error of the navigation checks.
    EXPECT_EQ(r.warnings, (Messages{moot, clash}));
  }
  // A null block counts as no block, as does leaving the member out: only the clash remains.
  EXPECT_EQ(validate_pages_json(pages, R"("navigation":null)").warnings, Messages{clash});
  EXPECT_EQ(validate_pages_json(pages).warnings, Messages{clash});
}

// Form scope with a requested page still checks every page, so the other page's pageType error is
// reported.
TEST(PageChecks, ResultDoesNotDependOnTheRequestedPage) {
  const std::string pages = R"([{"pageId":"good"},{"pageId":"bad","pageType":"x"}])";
  ValidationResult r = validate_payload(payload_with_pages(pages), ValidationScope::Form, "good");
  EXPECT_EQ(r.errors, Messages{"[bad] pageType 'x' is invalid. Valid types: crud, dashboard"});
}

}  // namespace
}  // namespace mivora::testing
