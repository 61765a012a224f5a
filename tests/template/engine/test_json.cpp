/*
 * Parses JSON test text into engine values by recursive descent. Reader walks a string view with
 * the position p, and value() picks objects, arrays, strings, the three literals or numbers by the
 * first character, recursing for members and items. parse_test_json reads one value and then
 * allows only whitespace before the end. Any input the reader rejects throws std::runtime_error
 * naming the byte offset where reading stopped.
 */
#include "test_json.h"

#include <charconv>
#include <cstdlib>
#include <stdexcept>
#include <string>

using mivora::template_engine::Value;

namespace {

struct Reader {
  std::string_view s;
  std::size_t p = 0;

  // Only space, newline, carriage return and tab count as whitespace.
  void ws() {
    while (p < s.size() && (s[p] == ' ' || s[p] == '\n' || s[p] == '\r' || s[p] == '\t')) ++p;
  }
  [[noreturn]] void fail() { throw std::runtime_error("bad test JSON at " + std::to_string(p)); }
  void expect(char c) {
    ws();
    if (p >= s.size() || s[p] != c) fail();
    ++p;
  }
  // Reads a quoted string and decodes its escapes; an escape it does not list keeps its own
  // character, so a backslash before a quote, a backslash or a slash gives that character.
  std::string str() {
    expect('"');
    std::string out;
    while (p < s.size() && s[p] != '"') {
      char c = s[p++];
      if (c != '\\') {
        out += c;
        continue;
      }
      char e = s[p++];
      switch (e) {
        case 'n': out += '\n'; break;
        case 't': out += '\t'; break;
        case 'r': out += '\r'; break;
        case 'b': out += '\b'; break;
        case 'f': out += '\f'; break;
        case 'u': {
          // Exactly four hex digits are read and the code point is written as UTF-8 in one to
          // three bytes: 0x41 stays one byte, while 0x20AC (at least 0x800) gives 0xE0|2 = 0xE2,
          // 0x80|2 = 0x82 and 0x80|0x2C = 0xAC.
          unsigned cp = std::stoul(std::string(s.substr(p, 4)), nullptr, 16);
          p += 4;
          if (cp < 0x80) out += static_cast<char>(cp);
          else if (cp < 0x800) { out += static_cast<char>(0xC0 | (cp >> 6)); out += static_cast<char>(0x80 | (cp & 0x3F)); }
          else { out += static_cast<char>(0xE0 | (cp >> 12)); out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F)); out += static_cast<char>(0x80 | (cp & 0x3F)); }
          break;
        }
        default: out += e;
      }
    }
    // Steps past the closing quote.
    ++p;
    return out;
  }
  Value value() {
    ws();
    if (p >= s.size()) fail();
    char c = s[p];
    if (c == '{') {
      ++p;
      std::vector<std::pair<Value, Value>> entries;
      ws();
      if (s[p] == '}') { ++p; return Value::from_map({}); }
      while (true) {
        std::string k = str();
        expect(':');
        entries.emplace_back(Value::from_string(k), value());
        ws();
        if (s[p] == ',') { ++p; continue; }
        expect('}');
        return Value::from_map(std::move(entries));
      }
    }
    if (c == '[') {
      ++p;
      std::vector<Value> items;
      ws();
      if (s[p] == ']') { ++p; return Value::from_list({}); }
      while (true) {
        items.push_back(value());
        ws();
        if (s[p] == ',') { ++p; continue; }
        expect(']');
        return Value::from_list(std::move(items));
      }
    }
    if (c == '"') return Value::from_string(str());
    if (s.substr(p, 4) == "true") { p += 4; return Value::from_bool(true); }
    if (s.substr(p, 5) == "false") { p += 5; return Value::from_bool(false); }
    if (s.substr(p, 4) == "null") { p += 4; return Value::none(); }
    std::size_t b = p;
    bool is_float = false;
    // Scans digits, signs, points and exponent letters. A point or exponent makes a float, a
    // leading minus a signed integer, and anything else an unsigned integer, so 8080 is unsigned,
    // -1 signed and 8080.0 a float.
    while (p < s.size() && (std::isdigit(static_cast<unsigned char>(s[p])) || s[p] == '-' || s[p] == '+' || s[p] == '.' || s[p] == 'e' || s[p] == 'E')) {
      if (s[p] == '.' || s[p] == 'e' || s[p] == 'E') is_float = true;
      ++p;
    }
    // No number characters at the position means no JSON value starts here.
    if (b == p) fail();
    std::string num(s.substr(b, p - b));
    if (is_float) return Value::from_float(std::strtod(num.c_str(), nullptr));
    if (num[0] == '-') return Value::from_int(std::stoll(num));
    return Value::from_uint(std::stoull(num));
  }
};

}  // namespace

Value parse_test_json(std::string_view text) {
  Reader r{text};
  Value v = r.value();
  r.ws();
  // Text left after the single top-level value is rejected.
  if (r.p != text.size()) r.fail();
  return v;
}
