/*
 * Table tests for two project naming rules. check_project_name returns no value for an accepted
 * name and the exact message for a refused one. derive_app_code turns an application name into a
 * code.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "project/app_code.h"
#include "project/project_name.h"

namespace mivora::project {
namespace {

// The cases fix the order of the checks: "..\r" gets the line-break message, not the traversal
// one. Any colon counts as a drive prefix, as in "shop:1", and a tab is accepted.
TEST(ProjectName, Checks) {
  struct Case {
    const char* name;
    std::optional<std::string> message;
  };
  const Case cases[] = {
      {"shop", std::nullopt},
      {"my-app_2", std::nullopt},
      {"a.b", std::nullopt},
      {"..", "--project '..' must not contain '..' (path traversal)."},
      {"a/../b", "--project 'a/../b' must not contain '..' (path traversal)."},
      {"a/b", "--project 'a/b' must not contain a path separator ('/' or '\\')."},
      {"a\\b", "--project 'a\\b' must not contain a path separator ('/' or '\\')."},
      {"/abs", "--project '/abs' must not contain a path separator ('/' or '\\')."},
      // A drive prefix escapes the frontend folder on Windows even without a separator.
      {"C:app", "--project 'C:app' must not be an absolute path."},
      {"C:", "--project 'C:' must not be an absolute path."},
      {"shop:1", "--project 'shop:1' must not be an absolute path."},
      {".", "--project '.' must name a folder of its own, not the frontend folder itself."},
      {".shop", std::nullopt},
      // Shown with escapes, so that the message stays one line; checked before the rest.
      {"a\nb", "--project 'a\\nb' must not contain a line break."},
      {"..\r", "--project '..\\r' must not contain a line break."},
      {"a\u2028b", "--project 'a\\u2028b' must not contain a line break."},
      {"tab\there", std::nullopt},
  };
  // Comparing two optionals checks both whether a message is there and its exact text.
  for (const auto& c : cases) EXPECT_EQ(check_project_name(c.name), c.message) << c.name;
}

// Only letters change case and each space becomes one dash: two spaces give "--", and leading and
// trailing spaces stay as dashes. Tabs, digits, parentheses and dots pass through unchanged, and
// non-ASCII capitals are lowercased too.
TEST(AppCode, LowerCasesAndTurnsEverySpaceIntoADash) {
  struct Case {
    const char* name;
    const char* code;
  };
  const Case cases[] = {
      {"My Application", "my-application"},
      {"Sales  Report", "sales--report"},
      {"  Shop App ", "--shop-app-"},
      {"Ärger App", "ärger-app"},
      {"ΟΔΟΣ", "οδος"},  // a word-final capital sigma takes the final form
      {"Tab\there", "tab\there"},
      {"R2-D2 (v1.0)", "r2-d2-(v1.0)"},
      {"", ""},
  };
  // An empty name gives an empty code.
  for (const auto& c : cases) EXPECT_EQ(derive_app_code(c.name), c.code) << c.name;
}

}  // namespace
}  // namespace mivora::project
