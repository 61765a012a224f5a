/*
 * Checks parse_json against accepted texts, refused texts with their messages and positions,
 * number kinds, the nesting limit and repeated keys. Results are compared through to_json's
 * compact output. An error holds a message, a line counted from 1 and a column. to_string joins
 * them as "<message> at line L column C", or gives the bare message when line and column are both
 * zero.
 */
#include "json/json_reader.h"

#include <gtest/gtest.h>

#include <string>

#include "json/json_writer.h"

namespace mivora {
namespace {

// The compact text of a successful read, or the error text of a failed one.
std::string read(std::string_view text) {
  // Turns both outcomes into one string, either the compact JSON or "ERR " plus the error text, so
  // each case compares with a single EXPECT_EQ.
  auto r = parse_json(text);
  if (!r) return "ERR " + r.error().to_string();
  return to_json(*r);
}

TEST(JsonReader, AcceptedTexts) {
  struct Case {
    std::string_view in;
    std::string_view out;
  };
  // Integers stay integers from the u64 maximum down to the i64 minimum; one step past either end
  // becomes a float written in exponent form. A float always shows a fraction or exponent (8080.0,
  // 100.0), and an underflow becomes a zero that keeps its sign. Objects keep their key order.
  // Escaped surrogate pairs join into one four-byte UTF-8 character, and \/ is written back as a
  // plain /.
  const Case cases[] = {
      {"null", "null"},
      {" \t\r\ntrue\n", "true"},
      {"false", "false"},
      {"0", "0"},
      {"-0", "0"},
      {"18446744073709551615", "18446744073709551615"},
      {"18446744073709551616", "1.8446744073709552e19"},
      {"-9223372036854775808", "-9223372036854775808"},
      {"-9223372036854775809", "-9.223372036854776e18"},
      {"8080.0", "8080.0"},
      {"1e2", "100.0"},
      {"1.5E-7", "1.5e-7"},
      {"1e-400", "0.0"},
      {"-1e-400", "-0.0"},
      {"\"a\\\"\\\\\\/\\b\\f\\n\\r\\t\"", "\"a\\\"\\\\/\\b\\f\\n\\r\\t\""},
      {"\"\\u00e4\\u20AC\\ud83d\\ude00\"", "\"\xC3\xA4\xE2\x82\xAC\xF0\x9F\x98\x80\""},
      {"\"\xC3\xA4\"", "\"\xC3\xA4\""},
      {"\"\\u0000\"", "\"\\u0000\""},
      {"[]", "[]"},
      {"[ 1 , [2] , {} ]", "[1,[2],{}]"},
      {"{\"b\":1,\"a\":2}", "{\"b\":1,\"a\":2}"},
      // A repeated key keeps its first position and its last value.
      {"{\"a\":1,\"b\":2,\"a\":3}", "{\"a\":3,\"b\":2}"},
      // Containers inside containers, repeated keys at several levels: each container gets
      // exactly its own elements, in order.
      {"[{\"a\":[1,{\"a\":2,\"b\":[]},3],\"b\":{\"c\":[[],[4,5]],\"c\":[6]}},[7,[8,{}]],{\"a\":9,\"a\":{\"x\":[10]}}]",
       "[{\"a\":[1,{\"a\":2,\"b\":[]},3],\"b\":{\"c\":[6]}},[7,[8,{}]],{\"a\":{\"x\":[10]}}]"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.in));
    EXPECT_EQ(read(c.in), c.out);
  }
}

// Indentation after a line end is skipped in blocks of eight bytes: every width, and a
// byte that ends it at any place in a block, must still be seen.
TEST(JsonReader, IndentationOfEveryWidth) {
  // Widths from 0 to 20 span more than two eight-byte blocks and every remainder within them. Each
  // error column is width + 1 because the offending byte follows the indent. A tab after the
  // indent and a \r\n line end are whitespace, but \f is not, so it is refused where the ':'
  // should be.
  for (std::size_t width = 0; width <= 20; ++width) {
    SCOPED_TRACE(width);
    const std::string indent(width, ' ');
    EXPECT_EQ(read("[\n" + indent + "1,\n" + indent + "\t2\r\n" + indent + "\n" + indent + "]\n" + indent), "[1,2]");
    EXPECT_EQ(read("[\n" + indent + "x]"), "ERR expected value at line 2 column " + std::to_string(width + 1));
    EXPECT_EQ(read("{\n" + indent + "\"a\"\n" + indent + "\f"),
              "ERR expected `:` at line 3 column " + std::to_string(width + 1));
  }
}

TEST(JsonReader, NumberKinds) {
  // is_unsigned is for integers without a minus sign. is_signed is for any integer with one, -0
  // included. is_float is for any number with a fraction or exponent, and for an integer too large
  // for 64 bits.
  EXPECT_TRUE(parse_json("8080")->is_unsigned());
  EXPECT_TRUE(parse_json("8080.0")->is_float());
  EXPECT_TRUE(parse_json("1e1")->is_float());
  EXPECT_TRUE(parse_json("-1")->is_signed());
  EXPECT_TRUE(parse_json("-0")->is_signed());
  EXPECT_TRUE(parse_json("99999999999999999999")->is_float());
  EXPECT_EQ(parse_json("0.1")->as_float(), 0.1);
}

TEST(JsonReader, RefusedTextsWithPositions) {
  struct Case {
    std::string_view in;
    std::string_view error;
  };
  const Case cases[] = {
      {"", "EOF while parsing a value at line 1 column 0"},
      {"   ", "EOF while parsing a value at line 1 column 3"},
      {"\xEF\xBB\xBF{}", "expected value at line 1 column 1"},
      {"{} x", "trailing characters at line 1 column 4"},
      {"1 2", "trailing characters at line 1 column 3"},
      {"\f1", "expected value at line 1 column 1"},
      {"{\n  \"a\": 1,\n  b: 2\n}", "key must be a string at line 3 column 3"},
      {"{\"a\" 1}", "expected `:` at line 1 column 6"},
      {"{\"a\":1 \"b\"}", "expected `,` or `}` at line 1 column 8"},
      {"[1 2]", "expected `,` or `]` at line 1 column 4"},
      {"[1,]", "trailing comma at line 1 column 4"},
      {"{\"a\":1,}", "trailing comma at line 1 column 8"},
      {"[1,", "EOF while parsing a value at line 1 column 3"},
      {"[", "EOF while parsing a list at line 1 column 1"},
      {"[1", "EOF while parsing a list at line 1 column 2"},
      {"{", "EOF while parsing an object at line 1 column 1"},
      {"{\"a\"", "EOF while parsing an object at line 1 column 4"},
      {"{\"a\":1", "EOF while parsing an object at line 1 column 6"},
      {"{\"a\":", "EOF while parsing a value at line 1 column 5"},
      {"\"abc", "EOF while parsing a string at line 1 column 4"},
      {"[\n1,\n", "EOF while parsing a value at line 3 column 0"},
      {"nul", "EOF while parsing a value at line 1 column 3"},
      {"nulx", "expected ident at line 1 column 4"},
      {"tru", "EOF while parsing a value at line 1 column 3"},
      {"x", "expected value at line 1 column 1"},
      {"\"a\\x\"", "invalid escape at line 1 column 4"},
      {"\"\\u12G4\"", "invalid escape at line 1 column 7"},
      {"\"\\u12", "EOF while parsing a string at line 1 column 5"},
      {"\"a\tb\"", "control character (\\u0000-\\u001F) found while parsing a string at line 1 column 3"},
      {"\"a\nb\"", "control character (\\u0000-\\u001F) found while parsing a string at line 2 column 0"},
      {"\"\\ud800\"", "unexpected end of hex escape at line 1 column 8"},
      {"\"\\ud800\\u0041\"", "lone leading surrogate in hex escape at line 1 column 13"},
      {"\"\\udc00\"", "lone leading surrogate in hex escape at line 1 column 7"},
      {"\"\xC3\"", "invalid unicode code point at line 1 column 2"},
      {"\"\xED\xA0\x80\"", "invalid unicode code point at line 1 column 2"},
      {"01", "invalid number at line 1 column 2"},
      {"-", "EOF while parsing a value at line 1 column 1"},
      {"-x", "invalid number at line 1 column 2"},
      {"1.", "EOF while parsing a value at line 1 column 2"},
      {"1.x", "invalid number at line 1 column 3"},
      {"1e", "EOF while parsing a value at line 1 column 2"},
      {"1e+x", "invalid number at line 1 column 4"},
      {"+1", "expected value at line 1 column 1"},
      {"1e400", "number out of range at line 1 column 5"},
      {"-1.5e99999", "number out of range at line 1 column 10"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.in));
    EXPECT_EQ(read(c.in), "ERR " + std::string(c.error));
  }
}

TEST(JsonReader, ErrorFields) {
  auto r = parse_json("{\n\"a\" }");
  ASSERT_FALSE(r);
  EXPECT_EQ(r.error().message, "expected `:`");
  EXPECT_EQ(r.error().line, 2u);
  EXPECT_EQ(r.error().column, 5u);
  EXPECT_EQ((JsonError{"plain", 0, 0}.to_string()), "plain");
}

std::string nested_arrays(int depth) { return std::string(depth, '[') + std::string(depth, ']'); }

TEST(JsonReader, DepthLimit) {
  // 128 nested arrays are accepted and 129 are refused. The error column 129 is the bracket that
  // goes past the limit.
  EXPECT_TRUE(parse_json(nested_arrays(128)));
  auto refused = parse_json(nested_arrays(129));
  ASSERT_FALSE(refused);
  EXPECT_EQ(refused.error().to_string(), "recursion limit exceeded at line 1 column 129");

  std::string objects;
  // Each "{\"k\":" is five bytes, so the 129th opening brace sits at 128 × 5 + 1 = column 641.
  for (int i = 0; i < 129; ++i) objects += "{\"k\":";
  objects += "1" + std::string(129, '}');
  EXPECT_EQ(read(objects), "ERR recursion limit exceeded at line 1 column 641");

  // Far beyond the limit the reader stops early instead of running out of stack.
  EXPECT_FALSE(parse_json(nested_arrays(10000)));
  // Unclosed brackets far past the limit must also fail.
  EXPECT_FALSE(parse_json(std::string(100000, '[')));
}

TEST(JsonReader, ManyRepeatedKeysInABigObject) {
  // Forty distinct keys k0..k39, then k3 and k30 again. The size stays 40, k3 and k30 keep slots 3
  // and 30 but take their last values, and the last slot is still k39.
  std::string text = "{";
  for (int i = 0; i < 40; ++i) text += "\"k" + std::to_string(i) + "\":" + std::to_string(i) + ",";
  text += "\"k3\":\"last\",\"k30\":true}";
  auto r = parse_json(text);
  ASSERT_TRUE(r);
  const JsonObject& o = r->as_object();
  ASSERT_EQ(o.size(), 40u);
  EXPECT_EQ(o.members()[3].first, "k3");
  EXPECT_EQ(o.members()[3].second, JsonValue("last"));
  EXPECT_EQ(o.members()[30].second, JsonValue(true));
  EXPECT_EQ(o.members()[39].first, "k39");
}

// Lookups compare keys a word at a time: keys of every length around a word that differ only
// in their last byte are told apart.
TEST(JsonReader, LookupsTellKeysApartByTheirLastByte) {
  // For n from 1 to 20 both keys are n bytes long and share their first n - 1 bytes. The stem of n
  // - 1 bytes is a prefix of both keys and must not match either.
  for (std::size_t n = 1; n <= 20; ++n) {
    JsonObject object;
    const std::string stem(n - 1, 'k');
    object.set(stem + "a", 1);
    object.set(stem + "b", 2);
    ASSERT_NE(object.find(stem + "b"), nullptr) << n;
    EXPECT_EQ(*object.find(stem + "b"), JsonValue(2)) << n;
    EXPECT_EQ(object.find(stem + "c"), nullptr) << n;
    EXPECT_EQ(object.find(stem), nullptr) << n;
  }
}

}  // namespace
}  // namespace mivora
