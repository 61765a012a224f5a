/*
 * Tests the JSON writer against exact expected text, and checks its output by reading it back with
 * parse_json. The cases cover float formatting, string escaping, and compact and indented layout
 * of one shared sample value. Reading back written floats must give the identical double. Writing
 * parsed text must reproduce it, keeping member order and the difference between integers and
 * floats.
 */
#include "json/json_writer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "json/json_reader.h"

namespace mivora {
namespace {

// Each case fixes the exact text. Integral finite values keep a trailing ".0" and non-finite
// values become null. Positional notation is used for 1e-5 and 1e15 but exponent form for 9.99e-6
// and 1e16, so the switch lies between those neighbours on each side.
TEST(JsonWriter, Floats) {
  struct Case {
    double in;
    const char* out;
  };
  const Case cases[] = {
      {0.0, "0.0"},
      {-0.0, "-0.0"},
      {1.0, "1.0"},
      {8080.0, "8080.0"},
      {-2.5, "-2.5"},
      {0.1, "0.1"},
      {1.0 / 3.0, "0.3333333333333333"},
      {123456.789, "123456.789"},
      {1e-5, "0.00001"},
      {1.5e-5, "0.000015"},
      {9.99e-6, "9.99e-6"},
      {1.5e-7, "1.5e-7"},
      {1e15, "1000000000000000.0"},
      {9999999999999998.0, "9999999999999998.0"},
      {1e16, "1e16"},
      {1.25e20, "1.25e20"},
      {-1e100, "-1e100"},
      {5e-324, "5e-324"},
      {1.7976931348623157e308, "1.7976931348623157e308"},
      {std::numeric_limits<double>::infinity(), "null"},
      {std::nan(""), "null"},
  };
  for (const auto& c : cases) {
    // Labels a failure with the expected text, so the failing row of the table can be told apart.
    SCOPED_TRACE(c.out);
    EXPECT_EQ(format_json_float(c.in), c.out);
  }
}

TEST(JsonWriter, FloatsReadBackUnchanged) {
  // 1e16 - 2 equals the 9999999999999998.0 case above, the largest value in the table that is
  // still written positionally; 4.35e-300 is far into exponent form.
  const double values[] = {0.1, 2.0 / 3.0, 1e-5, 123.456e10, 4.35e-300, 6.02214076e23, 1e16 - 2};
  for (double d : values) {
    auto back = parse_json(format_json_float(d));
    ASSERT_TRUE(back) << d;
    // The doubles are compared exactly, not within a tolerance, so the written digits must parse
    // back to the very same value.
    EXPECT_EQ(back->as_float(), d);
  }
}

TEST(JsonWriter, StringEscapes) {
  std::string out;
  // The input mixes a quote, a backslash, control bytes, DEL, a slash, a two-byte UTF-8 sequence
  // and HTML-sensitive characters.
  append_json_string(out, "q\" b\\ \b\f\n\r\t \x01\x1f\x7f / \xC3\xA4 <>&'");
  EXPECT_EQ(out, "\"q\\\" b\\\\ \\b\\f\\n\\r\\t \\u0001\\u001f\x7f / \xC3\xA4 <>&'\"");
  out.clear();
  append_json_string(out, std::string_view("\0", 1));
  EXPECT_EQ(out, "\"\\u0000\"");
}

// Keys are deliberately out of sorted order and include empty containers, so Compact and Pretty
// both check that insertion order is kept.
JsonValue sample() {
  return JsonValue(JsonObject{
      {"name", "x"},
      {"n", -3},
      {"list", JsonArray{1, JsonValue(2.5), JsonArray{}, JsonObject{}}},
      {"nested", JsonObject{{"a", nullptr}, {"b", true}}},
      {"empty", JsonObject{}},
  });
}

TEST(JsonWriter, Compact) {
  EXPECT_EQ(to_json(sample()),
            "{\"name\":\"x\",\"n\":-3,\"list\":[1,2.5,[],{}],\"nested\":{\"a\":null,\"b\":true},\"empty\":{}}");
  std::string out = "prefix ";
  // append_json adds after the existing text instead of replacing it.
  append_json(out, JsonValue(JsonArray{"a", false}));
  EXPECT_EQ(out, "prefix [\"a\",false]");
}

TEST(JsonWriter, Pretty) {
  EXPECT_EQ(to_json_pretty(sample()),
            "{\n"
            "  \"name\": \"x\",\n"
            "  \"n\": -3,\n"
            "  \"list\": [\n"
            "    1,\n"
            "    2.5,\n"
            "    [],\n"
            "    {}\n"
            "  ],\n"
            "  \"nested\": {\n"
            "    \"a\": null,\n"
            "    \"b\": true\n"
            "  },\n"
            "  \"empty\": {}\n"
            "}");
  // The second argument is the number of spaces per level. Empty containers stay on one line, as
  // "[]" and "{}" in the case above.
  EXPECT_EQ(to_json_pretty(JsonValue(JsonArray{1, JsonArray{2}}), 4), "[\n    1,\n    [\n        2\n    ]\n]");
  // A scalar at the top level is written without any newline.
  EXPECT_EQ(to_json_pretty(JsonValue("s")), "\"s\"");
}

TEST(JsonWriter, RoundTripKeepsOrderAndKinds) {
  const std::string text = "{\"z\":1,\"a\":[-1,1.0,\"\\u001b\"],\"m\":{\"y\":null,\"x\":false}}";
  auto v = parse_json(text);
  ASSERT_TRUE(v);
  EXPECT_EQ(to_json(*v), text);
  // An unusual indent of 3 must still parse to an equal value, so the layout whitespace carries no
  // meaning.
  auto again = parse_json(to_json_pretty(*v, 3));
  ASSERT_TRUE(again);
  EXPECT_EQ(*again, *v);
}

}  // namespace
}  // namespace mivora
