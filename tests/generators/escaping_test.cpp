/*
 * Tests the text escapers the generators use for HTML, JavaScript string literals, JavaScript
 * comments, JSON inside a script, and record member access. Each case pins the exact output: which
 * characters change, what passes through untouched, and how non-string JSON values are shown
 * first.
 */
#include "generators/escaping.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

namespace mivora {
namespace {

// & is escaped too, so an existing "&amp;" is never read as an entity. The apostrophe becomes
// "&#x27;", while line breaks and multi-byte UTF-8 pass through byte for byte.
TEST(HtmlEscape, ReplacesTheFiveCharactersOnce) {
  struct Case {
    std::string in, out;
  };
  const Case cases[] = {
      {"", ""},
      {"plain text / slash", "plain text / slash"},
      {R"(<a href="x">Tom & Jerry's &amp;</a>)",
       "&lt;a href=&quot;x&quot;&gt;Tom &amp; Jerry&#x27;s &amp;amp;&lt;/a&gt;"},
      {"line\nbreak", "line\nbreak"},
      {"caf\xC3\xA9 \xE6\x97\xA5\xE6\x9C\xAC \xF0\x9F\x98\x80 <",
       "caf\xC3\xA9 \xE6\x97\xA5\xE6\x9C\xAC \xF0\x9F\x98\x80 &lt;"},
  };
  for (const auto& c : cases) EXPECT_EQ(html_escape(c.in), c.out) << c.in;
}

// The escaper does not detect text that is already escaped, so callers must escape exactly once.
TEST(HtmlEscape, TwiceEscapesTwice) { EXPECT_EQ(html_escape(html_escape("&")), "&amp;amp;"); }

// Null shows as empty text and booleans as "True"/"False". Integers cover the full signed and
// unsigned 64-bit range, and strings come out unescaped. A double always keeps a fraction or an
// exponent: 1e15 prints in full and 1e16 in exponent form, while 0.00001 stays plain and 1e-6
// switches to an exponent.
TEST(JsonDisplayText, ScalarsByKind) {
  struct Case {
    JsonValue in;
    std::string out;
  };
  const Case cases[] = {
      {json_null(), ""},
      {true, "True"},
      {false, "False"},
      {3, "3"},
      {-3, "-3"},
      {JsonValue::make_signed(7), "7"},
      {std::numeric_limits<std::uint64_t>::max(), "18446744073709551615"},
      {std::numeric_limits<std::int64_t>::min(), "-9223372036854775808"},
      {"say \"hi\" \\ <b>", "say \"hi\" \\ <b>"},
      {2.0, "2.0"},
      {0.1, "0.1"},
      {1e21, "1e+21"},
      {0.0, "0.0"},
      {-0.0, "-0.0"},
      {1e15, "1000000000000000.0"},
      {1e16, "1e+16"},
      {1.5e-7, "1.5e-7"},
      {1e-6, "1e-6"},
      {0.00001, "0.00001"},
      {-12.25, "-12.25"},
      {123456.789, "123456.789"},
      {1.7976931348623157e308, "1.7976931348623157e+308"},
      {5e-324, "5e-324"},
  };
  for (const auto& c : cases) EXPECT_EQ(json_display_text(c.in), c.out) << c.out;
}

// Containers print as JSON with no spaces, and object members keep their insertion order (b before
// a).
TEST(JsonDisplayText, ContainersAsCompactJson) {
  EXPECT_EQ(json_display_text(JsonArray{1, "a", nullptr}), R"([1,"a",null])");
  JsonObject obj{{"b", 1}, {"a", JsonArray{true}}, {"q", "x\"y"}};
  EXPECT_EQ(json_display_text(obj), R"({"b":1,"a":[true],"q":"x\"y"})");
  EXPECT_EQ(json_display_text(JsonArray{}), "[]");
  EXPECT_EQ(json_display_text(JsonObject{}), "{}");
}

// Non-string values go through the display text first (true gives "True"). Doubling backslashes
// before escaping apostrophes keeps "\'" from turning into an escaped backslash followed by a bare
// quote.
TEST(JsQuoteEscape, EscapesBackslashThenApostrophe) {
  struct Case {
    JsonValue in;
    std::string out;
  };
  const Case cases[] = {
      {json_null(), ""},
      {true, "True"},
      {"\\", "\\\\"},
      {"'", "\\'"},
      {"\\'", "\\\\\\'"},
      {"Jum'at", "Jum\\'at"},
      // Line breaks would end the literal, "</" would end a <script> element; a double quote
      // is harmless between single quotes.
      {"say \"x\"\nnext </script>", "say \"x\"\\nnext <\\/script>"},
      {"a\r\nb", "a\\r\\nb"},
      {"a\u2028b\u2029c", "a\\u2028b\\u2029c"},
      {42, "42"},
  };
  for (const auto& c : cases) EXPECT_EQ(js_quote_escape(c.in), c.out) << c.out;
}

// Tabs and other control characters pass raw, and "</" still becomes "<\/" whichever quote is
// used.
TEST(JsStringEscape, EscapesOnlyTheQuoteThatDelimits) {
  struct Case {
    std::string in;
    char quote;
    std::string out;
  };
  const Case cases[] = {
      {"it's \"x\"", '\'', "it\\'s \"x\""},
      {"it's \"x\"", '"', "it's \\\"x\\\""},
      {"trailing \\", '"', "trailing \\\\"},
      {"a < b </ c", '\'', "a < b <\\/ c"},
      // Other characters of the separators' lead byte pass whole ("\u2026" is an ellipsis).
      {"\u2026 caf\u00e9 \xF0\x9F\x98\x80", '\'', "\u2026 caf\u00e9 \xF0\x9F\x98\x80"},
      {"tab\tnul", '\'', "tab\tnul"},
      {"", '\'', ""},
  };
  for (const auto& c : cases) EXPECT_EQ(js_string_escape(c.in, c.quote), c.out) << c.in;
}

// Escaping HTML first turns every apostrophe into "&#x27;", so only backslashes and line breaks
// are left for the string escape. The lone lead byte checks that both paths treat a truncated
// sequence the same way.
TEST(JsHtmlEscape, MarkupFirstThenTheLiteral) {
  EXPECT_EQ(js_html_escape("<b class=\"x\">Tom's</b> \\"), "&lt;b class=&quot;x&quot;&gt;Tom&#x27;s&lt;/b&gt; \\\\");
  // Done in one pass, it must give exactly what the two escapers give one after the other.
  for (std::string_view text :
       {"line\nbreak\r", "sep\u2028par\u2029", "\u2026 ellipsis", "</script> & 'q' \"q\"", "back\\slash", "", "\xE2"})
    EXPECT_EQ(js_html_escape(text), js_string_escape(html_escape(text))) << text;
}

TEST(JsCommentEscape, NoLineBreakAndNoCommentEnd) {
  struct Case {
    std::string in, out;
  };
  const Case cases[] = {
      {"Customer name", "Customer name"},
      {"a\nb\rc\u2028d\u2029e", "a b c d e"},
      {"x */ alert(1) /* y", "x * / alert(1) /* y"},
      {"**/", "** /"},
      {"</script>", "<\\/script>"},
  };
  for (const auto& c : cases) EXPECT_EQ(js_comment_escape(c.in), c.out) << c.in;
}

TEST(MakeScriptSafeJson, EscapesOnlyFromTheGivenPosition) {
  std::string json = R"(</x> ["</script>", "a\u2028b"])";
  make_script_safe_json(json, 5);
  EXPECT_EQ(json, R"(</x> ["<\/script>", "a\u2028b"])");
  std::string plain = R"({"a": "b/c <d>"})";
  make_script_safe_json(plain);
  EXPECT_EQ(plain, R"({"a": "b/c <d>"})");
}

// A key that is a plain identifier uses dot access and a bare property name. A hyphen, an
// apostrophe, a leading digit or an empty key gives a single-quoted, escaped name in brackets.
TEST(RecordMembers, DotForIdentifierNamesBracketsOtherwise) {
  struct Case {
    std::string key, access, property;
  };
  const Case cases[] = {
      {"order_id", ".order_id", "order_id"},
      {"order-date", "['order-date']", "'order-date'"},
      {"it's", "['it\\'s']", "'it\\'s'"},
      {"1st", "['1st']", "'1st'"},
      {"", "['']", "''"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(js_member_access(c.key), c.access) << c.key;
    EXPECT_EQ(js_property_name(c.key), c.property) << c.key;
  }
}

}  // namespace
}  // namespace mivora
