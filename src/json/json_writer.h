#pragma once

// Writing a JsonValue as text. Members are written in the object's order.
//
// Floats print as the shortest text that reads back to the same number, with ".0" on whole
// values, plain decimals for 1e-5 <= |v| < 1e16 and exponent form otherwise, without "+"
// or zero padding ("1e16", "1.5e-7"). Strings escape '"', '\\' and control characters
// (\b \f \n \r \t, others as \u00XX); other characters are written as they are.

#include <string>

#include "json/json_value.h"

namespace mivora {

// Compact: no white space at all.
std::string to_json(const JsonValue& v);
void append_json(std::string& out, const JsonValue& v);

// Pretty: one member or element per line, `indent` spaces per level, ": " after keys,
// empty arrays and objects as [] and {}; no final line end.
std::string to_json_pretty(const JsonValue& v, int indent = 2);

// The float rule above, on its own.
std::string format_json_float(double d);

// The quoted, escaped form of a string.
void append_json_string(std::string& out, std::string_view s);

}  // namespace mivora
