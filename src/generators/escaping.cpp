/*
 * Turns JSON values into the text a generated fragment shows, and that same text escaped for a
 * single-quoted script string. Scalars follow fixed rules: null gives nothing, booleans are
 * capitalized, integers are printed in decimal, and floats go through display_float. Arrays and
 * objects are written as JSON. Strings are passed through as they are.
 */
#include "generators/escaping.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <string>

#include "json/json_writer.h"

namespace mivora {

namespace {

// Shortest round-trip digits, plain notation for decimal exponents -5..15 and exponent form
// with an explicit sign otherwise ("2.0", "0.00001", "1e+16", "1.5e-7").
std::string display_float(double d) {
  // Zero keeps its sign, giving "-0.0" or "0.0".
  if (d == 0.0) return std::signbit(d) ? "-0.0" : "0.0";
  if (!std::isfinite(d)) return std::isnan(d) ? "NaN" : (d < 0 ? "-inf" : "inf");

  char buf[64];
  // to_chars in scientific form without a precision gives the shortest digits that read back as
  // the same double, for example "1.5e-07".
  auto res = std::to_chars(buf, buf + sizeof buf, std::fabs(d), std::chars_format::scientific);
  std::string_view sci(buf, static_cast<std::size_t>(res.ptr - buf));  // "d.ddde+XX"
  std::size_t e_pos = sci.find('e');
  std::string digits;
  for (char c : sci.substr(0, e_pos))
    if (c != '.') digits += c;
  // The exponent comes after 'e', including its sign.
  int exp = std::atoi(std::string(sci.substr(e_pos + 1)).c_str());

  std::string out = d < 0 ? "-" : "";
  if (exp >= -5 && exp <= 15) {
    // Worked examples. 123.45 has digits "12345" and exp 2, so point is 3 and the result is
    // "123.45". 0.00001 has digits "1" and exp -5, so point is -4 and the result is "0.00001". 2.0
    // has digits "2" and point 1, so the result is "2.0".
    int point = exp + 1;  // digits before the decimal point
    if (point <= 0) {
      out += "0.";
      out.append(static_cast<std::size_t>(-point), '0');
      out += digits;
    } else if (static_cast<std::size_t>(point) >= digits.size()) {
      out += digits;
      out.append(static_cast<std::size_t>(point) - digits.size(), '0');
      out += ".0";
    } else {
      out += digits.substr(0, static_cast<std::size_t>(point));
      out += '.';
      out += digits.substr(static_cast<std::size_t>(point));
    }
    return out;
  }
  // Outside the -5..15 range, the exponent form is used. For example, 1e16 has digits "1" and
  // becomes "1e+16".
  out += digits[0];
  if (digits.size() > 1) {
    out += '.';
    out += digits.substr(1);
  }
  out += exp < 0 ? "e-" : "e+";
  out += std::to_string(std::abs(exp));
  return out;
}

}  // namespace

void append_json_display_text(std::string& out, const JsonValue& value) {
  switch (value.kind()) {
    // Null appends nothing.
    case JsonKind::Null: return;
    case JsonKind::Bool: out += value.as_bool() ? "True" : "False"; return;
    case JsonKind::Unsigned: out += std::to_string(value.as_unsigned()); return;
    case JsonKind::Signed: out += std::to_string(value.as_signed()); return;
    case JsonKind::Float: out += display_float(value.as_float()); return;
    case JsonKind::String: out += value.as_string(); return;
    case JsonKind::Array:
    case JsonKind::Object: append_json(out, value); return;
  }
}

std::string json_display_text(const JsonValue& value) {
  // A string is returned as it is, without going through the switch.
  if (const std::string* text = value.get_string()) return *text;
  std::string out;
  append_json_display_text(out, value);
  return out;
}

void append_js_quote_escaped(std::string& out, const JsonValue& value) {
  // Null gives the empty text, so quotes placed around it still form a valid script string.
  if (value.is_null()) return;
  if (const std::string* text = value.get_string()) return append_js_string_escaped(out, *text, '\'');
  append_js_string_escaped(out, json_display_text(value), '\'');
}

std::string js_quote_escape(const JsonValue& value) {
  std::string out;
  append_js_quote_escaped(out, value);
  return out;
}

}  // namespace mivora
