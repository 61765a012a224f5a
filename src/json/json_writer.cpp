/*
 * Writes a JsonValue tree as text by recursing through append_value, which switches on the kind.
 * An indent of kCompact writes no white space, while any indent of 0 or more writes a line break
 * and indent*level spaces before each element and before the closing bracket. Floats go through
 * append_float's layout rule, and strings go through append_json_string, which copies unescaped
 * runs in one append.
 */
#include "json/json_writer.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <system_error>

namespace mivora {

namespace {

constexpr char kHexDigits[] = "0123456789abcdef";

// The indent that means "no line breaks at all".
constexpr int kCompact = -1;

void append_indent(std::string& out, int indent, int level) {
  out.push_back('\n');
  // Indent 2 at level 3 gives a line break and then 6 spaces.
  out.append(static_cast<std::size_t>(indent) * static_cast<std::size_t>(level), ' ');
}

template <class Integer>
void append_integer(std::string& out, Integer value) {
  // 24 bytes hold the longest 64-bit integer, the 20 characters of INT64_MIN or UINT64_MAX.
  char buf[24];
  const auto result = std::to_chars(buf, buf + sizeof buf, value);
  out.append(buf, result.ptr);
}

void append_float(std::string& out, double d) {
  if (!std::isfinite(d)) {
    // No JSON text can hold these; the reader never makes them.
    out += "null";
    return;
  }
  if (d == 0.0) {
    // Zero skips the digit layout below and keeps its sign, so -0.0 is written as "-0.0".
    out += std::signbit(d) ? "-0.0" : "0.0";
    return;
  }
  // The shortest digits that read back to d, in scientific form ("d.ddde[+-]xx"); the layout
  // is then chosen by magnitude, not by which form is shorter.
  char buf[64];
  // Scientific form always gives one leading digit, so the digits and the exponent can be split
  // apart uniformly. For 8080, "8.08e+03" becomes digits "808" with exponent 3. int_len is 4, so
  // the output is "808", then one padding 0, then ".0", giving "8080.0". For 1234.5, the digits
  // "12345" split after 4 places to give "1234.5".
  const auto result = std::to_chars(buf, buf + sizeof buf, d, std::chars_format::scientific);
  std::string_view sci(buf, static_cast<std::size_t>(result.ptr - buf));
  const bool negative = sci.front() == '-';
  if (negative) sci.remove_prefix(1);
  const std::size_t e_pos = sci.find('e');
  std::string digits;
  for (char c : sci.substr(0, e_pos))
    if (c != '.') digits.push_back(c);
  // atoi reads "+03" as 3 and "-07" as -7, which drops the plus sign and the zero padding from the
  // written exponent.
  const int exponent = std::atoi(std::string(sci.substr(e_pos + 1)).c_str());

  if (negative) out.push_back('-');
  const double magnitude = std::fabs(d);
  if (magnitude >= 1e-5 && magnitude < 1e16) {
    if (exponent >= 0) {
      const auto int_len = static_cast<std::size_t>(exponent) + 1;
      if (digits.size() <= int_len) {
        out += digits;
        out.append(int_len - digits.size(), '0');
        out += ".0";
      } else {
        out.append(digits, 0, int_len);
        out.push_back('.');
        out.append(digits, int_len);
      }
    } else {
      // 0.00123 arrives as digits "123" with exponent -3, giving "0." followed by 2 zeros and then
      // "123".
      out += "0.";
      out.append(static_cast<std::size_t>(-exponent - 1), '0');
      out += digits;
    }
    return;
  }
  // Outside the plain range, 1e16 becomes "1e16" and 1.5e-7 becomes "1.5e-7". A single digit gets
  // no point.
  out.push_back(digits[0]);
  if (digits.size() > 1) {
    out.push_back('.');
    out.append(digits, 1);
  }
  out.push_back('e');
  append_integer(out, exponent);
}

void append_value(std::string& out, const JsonValue& v, int indent, int level) {
  switch (v.kind()) {
    case JsonKind::Null: out += "null"; return;
    case JsonKind::Bool: out += v.as_bool() ? "true" : "false"; return;
    case JsonKind::Unsigned: append_integer(out, v.as_unsigned()); return;
    case JsonKind::Signed: append_integer(out, v.as_signed()); return;
    case JsonKind::Float: append_float(out, v.as_float()); return;
    case JsonKind::String: append_json_string(out, v.as_string()); return;
    case JsonKind::Array: {
      const JsonArray& items = v.as_array();
      if (items.empty()) {
        out += "[]";
        return;
      }
      out.push_back('[');
      bool first = true;
      for (const JsonValue& item : items) {
        if (!first) out.push_back(',');
        first = false;
        if (indent >= 0) append_indent(out, indent, level + 1);
        append_value(out, item, indent, level + 1);
      }
      if (indent >= 0) append_indent(out, indent, level);
      out.push_back(']');
      return;
    }
    case JsonKind::Object: {
      const JsonObject& members = v.as_object();
      if (members.empty()) {
        out += "{}";
        return;
      }
      out.push_back('{');
      bool first = true;
      for (const auto& [key, value] : members) {
        if (!first) out.push_back(',');
        first = false;
        if (indent >= 0) append_indent(out, indent, level + 1);
        append_json_string(out, key);
        out += indent >= 0 ? ": " : ":";
        append_value(out, value, indent, level + 1);
      }
      if (indent >= 0) append_indent(out, indent, level);
      out.push_back('}');
      return;
    }
  }
}

}  // namespace

void append_json_string(std::string& out, std::string_view s) {
  out.push_back('"');
  std::size_t run = 0;
  for (std::size_t i = 0; i < s.size(); ++i) {
    // The unsigned cast keeps bytes above 0x7F from turning negative, so UTF-8 bytes pass the test
    // below and are copied unchanged.
    const auto c = static_cast<unsigned char>(s[i]);
    if (c >= 0x20 && c != '"' && c != '\\') continue;
    // Flushes the unescaped run that ends just before this character, then restarts the run after
    // it.
    out.append(s, run, i - run);
    run = i + 1;
    switch (c) {
      case '"': out += "\\\""; break;
      case '\\': out += "\\\\"; break;
      case '\b': out += "\\b"; break;
      case '\f': out += "\\f"; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      case '\t': out += "\\t"; break;
      default:
        out += "\\u00";
        out.push_back(kHexDigits[c >> 4]);
        out.push_back(kHexDigits[c & 0xF]);
    }
  }
  // Copies the run after the last escape; when nothing needed escaping, this is the whole string.
  out.append(s, run, s.size() - run);
  out.push_back('"');
}

std::string format_json_float(double d) {
  std::string out;
  append_float(out, d);
  return out;
}

void append_json(std::string& out, const JsonValue& v) { append_value(out, v, kCompact, 0); }

std::string to_json(const JsonValue& v) {
  std::string out;
  append_json(out, v);
  return out;
}

std::string to_json_pretty(const JsonValue& v, int indent) {
  std::string out;
  // A negative indent becomes 0, which still breaks lines but adds no spaces; pretty output never
  // falls back to compact.
  append_value(out, v, indent < 0 ? 0 : indent, 0);
  return out;
}

}  // namespace mivora
