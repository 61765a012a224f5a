// Identifier patterns, kind names, list formatting and the Unicode text helpers.

#include <thread>

#include "core/unicode_text.h"
#include "validator/vocabulary.h"
#include "validator_test_support.h"

namespace mivora::testing {
namespace {

// Each case pairs a pattern with a text and the expected result, so one loop covers anchoring,
// empty input, separators and the first-character rules of all three patterns.
TEST(Vocabulary, IdentifierPatterns) {
  struct Case {
    const IdentifierPattern* pattern;
    std::string text;
    bool matches;
  };
  // The "ab\n" case checks that the end anchor rejects a trailing newline, and the multibyte UTF-8
  // case checks that only ASCII letters count.
  const std::vector<Case> cases = {
      {&PAGE_ID_PATTERN, "Users_2-a", true},
      {&PAGE_ID_PATTERN, "123", true},
      {&PAGE_ID_PATTERN, "", false},
      {&PAGE_ID_PATTERN, "a.b", false},
      {&PAGE_ID_PATTERN, "a/b", false},
      {&PAGE_ID_PATTERN, "a b", false},
      {&PAGE_ID_PATTERN, "ab\n", false},
      {&PAGE_ID_PATTERN, "caf\xC3\xA9", false},
      {&DASHBOARD_PAGE_ID_PATTERN, "sales-overview", true},
      {&DASHBOARD_PAGE_ID_PATTERN, "a1", true},
      {&DASHBOARD_PAGE_ID_PATTERN, "Sales", false},
      {&DASHBOARD_PAGE_ID_PATTERN, "1sales", false},
      {&DASHBOARD_PAGE_ID_PATTERN, "sales_overview", false},
      {&DASHBOARD_PAGE_ID_PATTERN, "", false},
      {&WIDGET_ID_PATTERN, "w", true},
      {&WIDGET_ID_PATTERN, "w_1-x", true},
      {&WIDGET_ID_PATTERN, "1w", false},
      {&WIDGET_ID_PATTERN, "W1", false},
      {&WIDGET_ID_PATTERN, "-w", false},
  };
  for (const auto& c : cases) {
    // Labels any failure with the pattern's source text and the input, because the loop otherwise
    // reports every case from the same line.
    SCOPED_TRACE(std::string(c.pattern->text()) + " vs '" + c.text + "'");
    EXPECT_EQ(c.pattern->matches(c.text), c.matches);
  }
  // Pins the exact source text so that a changed pattern is caught even if every listed case still
  // passes.
  EXPECT_EQ(PAGE_ID_PATTERN.text(), "^[a-zA-Z0-9_-]+$");
  EXPECT_EQ(DASHBOARD_PAGE_ID_PATTERN.text(), "^[a-z][a-z0-9-]*$");
  EXPECT_EQ(WIDGET_ID_PATTERN.text(), "^[a-z][a-z0-9_-]*$");
}

TEST(Vocabulary, PatternsServeConcurrentUse) {
  // Uses may come from several threads at once; each must see a working pattern.
  const IdentifierPattern fresh{"FRESH_PATTERN", "^[a-z]+$"};
  std::vector<std::thread> threads;
  // Starts at -1 so that a slot a thread never wrote fails the check instead of passing by chance.
  std::vector<int> results(8, -1);
  for (int i = 0; i < 8; ++i)
    threads.emplace_back([&, i] { results[i] = fresh.matches(i % 2 ? "abc" : "ABC") ? 1 : 0; });
  // Joins every thread before reading results.
  for (auto& t : threads) t.join();
  for (int i = 0; i < 8; ++i) EXPECT_EQ(results[i], i % 2 ? 1 : 0);
}

TEST(Vocabulary, KindNames) {
  // "5.0" counts as float even though its value is whole, and 18446744073709551615, the largest
  // unsigned 64-bit value, still counts as int.
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"null", "NoneType"}, {"true", "bool"},  {"5", "int"},   {"-5", "int"},  {"5.0", "float"},
      {"5e2", "float"},     {"\"12\"", "str"}, {"[]", "list"}, {"{}", "dict"}, {"18446744073709551615", "int"},
  };
  for (const auto& [json, name] : cases) {
    SCOPED_TRACE(json);
    EXPECT_EQ(json_type_name(parse(json)), name);
  }
}

TEST(Vocabulary, ListFormatting) {
  EXPECT_EQ(format_quoted_list(CHART_FORMAT_KEYS), "['decimalPlaces', 'prefix', 'suffix']");
  EXPECT_EQ(format_quoted_list(VALID_PIE_SHAPES), "['donut', 'pie', 'semi-donut', 'semi-pie']");
  EXPECT_EQ(format_quoted_list(WordList{}), "[]");
  const std::string_view with_quote[] = {"it's"};
  // Quotes inside a word are not escaped, so "it's" appears as-is between the single quotes.
  EXPECT_EQ(format_quoted_list(with_quote), "['it's']");
  // join_words uses comma and space with no quotes.
  EXPECT_EQ(join_words(VALID_PAGE_TYPES), "crud, dashboard");
  EXPECT_EQ(join_words(VALID_BADGE_COLORS), "danger, info, primary, success, warning");
}

TEST(UnicodeText, TrimsUnicodeWhiteSpaceOnly) {
  EXPECT_EQ(trim_unicode_space(" \t\n x y \r"), "x y");
  EXPECT_EQ(trim_unicode_space("\xC2\xA0x\xE3\x80\x80"), "x");      // NBSP, ideographic space
  EXPECT_EQ(trim_unicode_space("\xE2\x80\x8Bx"), "\xE2\x80\x8Bx");  // zero-width space is no White_Space
  EXPECT_TRUE(is_blank("\xE2\x80\x83 "));                           // em space
  EXPECT_TRUE(is_blank(""));
  // An invalid UTF-8 byte makes the text non-blank.
  EXPECT_FALSE(is_blank("\xFF"));  // a stray byte is not white space
}

TEST(UnicodeText, FullLowerCase) {
  EXPECT_EQ(unicode_lower("SALES"), "sales");
  EXPECT_EQ(unicode_lower("\xC3\x84RGER"), "\xC3\xA4rger");          // ÄRGER
  EXPECT_EQ(unicode_lower("\xCE\x9F\xCE\xA3"), "\xCE\xBF\xCF\x82");  // ΟΣ -> ος (final sigma)
  // Full lowercasing can lengthen text, here from one code point to two.
  EXPECT_EQ(unicode_lower("\xC4\xB0"), "i\xCC\x87");                 // İ -> i + combining dot
}

}  // namespace
}  // namespace mivora::testing
