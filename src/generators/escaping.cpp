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
  if (d == 0.0) return std::signbit(d) ? "-0.0" : "0.0";
  if (!std::isfinite(d)) return std::isnan(d) ? "NaN" : (d < 0 ? "-inf" : "inf");

  char buf[64];
  auto res = std::to_chars(buf, buf + sizeof buf, std::fabs(d), std::chars_format::scientific);
  std::string_view sci(buf, static_cast<std::size_t>(res.ptr - buf));  // "d.ddde+XX"
  std::size_t e_pos = sci.find('e');
  std::string digits;
  for (char c : sci.substr(0, e_pos))
    if (c != '.') digits += c;
  int exp = std::atoi(std::string(sci.substr(e_pos + 1)).c_str());

  std::string out = d < 0 ? "-" : "";
  if (exp >= -5 && exp <= 15) {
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

std::string json_display_text(const JsonValue& value) {
  switch (value.kind()) {
    case JsonKind::Null: return {};
    case JsonKind::Bool: return value.as_bool() ? "True" : "False";
    case JsonKind::Unsigned: return std::to_string(value.as_unsigned());
    case JsonKind::Signed: return std::to_string(value.as_signed());
    case JsonKind::Float: return display_float(value.as_float());
    case JsonKind::String: return value.as_string();
    case JsonKind::Array:
    case JsonKind::Object: return to_json(value);
  }
  return {};
}

std::string js_quote_escape(const JsonValue& value) {
  if (value.is_null()) return {};
  if (const std::string* text = value.get_string()) return js_string_escape(*text);
  return js_string_escape(json_display_text(value));
}

}  // namespace mivora
