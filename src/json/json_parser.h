#pragma once

// The pull parser under parse_json and the record reader.
//
// It walks the text once, by pointer, and never allocates per character: strings are copied
// in runs between escapes. The elements of an array or object are gathered on a stack the
// parser keeps for the whole text and moved into a container of exactly their number, so a
// big payload costs no regrowing and no spare capacity. Every failure stores one JsonError and makes the calling method
// return false; callers stop at the first false and hand `error()` on.
//
// Positions follow one rule: a failure names the 1-based line and column of the last byte
// the parser has looked at (the failing character), or, at the end of the text, of the last
// byte there is. A failure at the very start of an empty text reads "line 1 column 0".

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "json/json_reader.h"
#include "json/json_value.h"

namespace mivora::json_detail {

inline constexpr int kMaxDepth = 128;

class JsonParser {
 public:
  explicit JsonParser(std::string_view text);

  // White space is space, tab, line feed and carriage return, nothing else.
  void skip_whitespace();
  // The next byte without consuming it; -1 at the end of the text.
  int peek() const { return pos_ < end_ ? static_cast<unsigned char>(*pos_) : -1; }
  void advance() { ++pos_; }
  bool at_end() const { return pos_ >= end_; }
  std::size_t offset() const { return static_cast<std::size_t>(pos_ - begin_); }

  // One whole value at the given nesting depth (the depth of the container it sits in).
  bool parse_value(JsonValue& out, int depth);
  // A string; the parser must stand on its opening quote.
  bool parse_string(std::string& out);
  // A number; the parser must stand on '-' or a digit.
  bool parse_number(JsonValue& out);
  // The ':' between a key and its value, after optional white space.
  bool parse_colon();
  // After the one value: only white space may follow.
  bool finish();

  // Entering a container that starts at the current byte; fails beyond the depth limit.
  bool enter_container(int depth);

  // Failure reports. `fail_here` names the byte under the cursor (or the last byte at the end);
  // `fail_before` names the byte just consumed.
  bool fail_here(std::string message);
  bool fail_before(std::string message);
  // A failure naming the byte that ends at `end_offset` (exclusive).
  bool fail_at(std::size_t end_offset, std::string message);

  const JsonError& error() const { return error_; }
  JsonError take_error() { return std::move(error_); }

 private:
  bool parse_literal(const char* rest, JsonValue& out, JsonValue value);
  bool parse_array(JsonValue& out, int depth);
  bool parse_object(JsonValue& out, int depth);
  bool parse_escape(std::string& out);
  bool parse_hex4(std::uint16_t& out);
  bool check_utf8_sequence();

  const char* begin_;
  const char* pos_;
  const char* end_;
  JsonError error_;
  // The elements and members of the containers being parsed, innermost last.
  std::vector<JsonValue> item_stack_;
  std::vector<JsonObject::Member> member_stack_;
};

}  // namespace mivora::json_detail
