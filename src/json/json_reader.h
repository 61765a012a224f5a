#pragma once

// Reading JSON text into a JsonValue.
//
// Accepts exactly one value with only space, tab, line feed and carriage return around it;
// a byte-order mark is refused; nesting deeper than 128 levels is refused. A repeated key in
// an object keeps the position of its first occurrence and the value of its last.
// Numbers without fraction or exponent that fit 64 bits are unsigned (not negative) or signed
// (negative, and "-0", which stays an integer: a signed zero); every other number is a
// float. A float too big for a double is refused ("number out of range"); one too small
// reads as zero.
// Failures carry the message and the 1-based line and column where the reader stopped;
// `to_string()` gives "{message} at line {L} column {C}".

#include <cstddef>
#include <string>
#include <string_view>

#include "core/expected.h"
#include "json/json_value.h"

namespace mivora {

struct JsonError {
  std::string message;
  std::size_t line = 0;    // 1-based; 0 when the position is unknown
  std::size_t column = 0;  // 1-based
  std::string to_string() const;
};

Expected<JsonValue, JsonError> parse_json(std::string_view text);

}  // namespace mivora
