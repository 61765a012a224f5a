/*
 * Writes HTML-escaped text and compact JSON into a caller's string. Both writers append unchanged
 * runs of the input in one piece and insert a replacement only at bytes that need one. JSON
 * recurses through lists and maps, stops at the first value it cannot serialize, and stays
 * HTML-safe through the string writer's escapes alone.
 */
#include "template/engine/escape.h"

#include <array>
#include <charconv>

namespace mivora::template_engine {

namespace {

// Indexed by byte value; a null entry means the byte is copied as it is, so any byte not set here
// passes through.
constexpr std::array<const char*, 256> make_html_table() {
  std::array<const char*, 256> t{};
  t['&'] = "&amp;";
  t['<'] = "&lt;";
  t['>'] = "&gt;";
  t['"'] = "&quot;";
  t['\''] = "&#x27;";
  t['/'] = "&#x2f;";
  return t;
}
constexpr auto kHtml = make_html_table();

void append_json_string(std::string& out, std::string_view s) {
  static const char* hex = "0123456789abcdef";
  out += '"';
  // Start of the not-yet-copied run of plain bytes; each escape first appends s[run, i) and then
  // moves run past the escaped byte.
  std::size_t run = 0;
  for (std::size_t i = 0; i < s.size(); ++i) {
    unsigned char c = static_cast<unsigned char>(s[i]);
    const char* rep = nullptr;
    char buf[7];
    switch (c) {
      case '"': rep = "\\\""; break;
      case '\\': rep = "\\\\"; break;
      case '\b': rep = "\\b"; break;
      case '\f': rep = "\\f"; break;
      case '\n': rep = "\\n"; break;
      case '\r': rep = "\\r"; break;
      case '\t': rep = "\\t"; break;
      case '<':
      case '>':
      case '&':
      case '\'': break;
      default:
        if (c >= 0x20) continue;
    }
    if (!rep) {
      buf[0] = '\\';
      buf[1] = 'u';
      buf[2] = '0';
      buf[3] = '0';
      buf[4] = hex[c >> 4];
      buf[5] = hex[c & 15];
      buf[6] = 0;
      rep = buf;
    }
    out.append(s.data() + run, i - run);
    out += rep;
    run = i + 1;
  }
  out.append(s.data() + run, s.size() - run);
  out += '"';
}

Result<Done> append_json_value(std::string& out, const Value& v, FloatFormatter fmt_float) {
  switch (v.kind()) {
    case ValueKind::Undefined:
    case ValueKind::None: out += "null"; return Done{};
    case ValueKind::Bool:
    case ValueKind::Int:
    case ValueKind::BigInt: append_value_text(out, v, fmt_float); return Done{};
    case ValueKind::Float: fmt_float(out, v.as_float()); return Done{};
    case ValueKind::String: append_json_string(out, v.str()); return Done{};
    case ValueKind::List: {
      out += '[';
      bool first = true;
      for (const auto& item : v.items()) {
        if (!first) out += ',';
        first = false;
        auto r = append_json_value(out, item, fmt_float);
        // A failure inside a list or map is returned at once, leaving the partly written JSON in
        // out.
        if (!r) return r;
      }
      out += ']';
      return Done{};
    }
    case ValueKind::Map: {
      out += '{';
      bool first = true;
      for (const auto& [k, item] : v.map().entries) {
        if (!first) out += ',';
        first = false;
        append_json_string(out, k.str());
        out += ':';
        auto r = append_json_value(out, item, fmt_float);
        if (!r) return r;
      }
      out += '}';
      return Done{};
    }
    default:
      return make_error(ErrorKind::InvalidOperation, std::string("cannot serialize a ") + v.kind_name() + " to JSON");
  }
}

}  // namespace

void append_html_escaped(std::string& out, std::string_view text) {
  const char* p = text.data();
  const char* end = p + text.size();
  const char* run = p;
  for (; p != end; ++p) {
    const char* rep = kHtml[static_cast<unsigned char>(*p)];
    if (rep) {
      out.append(run, p);
      out += rep;
      run = p + 1;
    }
  }
  out.append(run, end);
}

Result<Done> append_html_safe_json(std::string& out, const Value& v, FloatFormatter fmt_float) {
  // Strings escape < > & ' while being written and numbers never hold them, so the text
  // needs no second pass.
  return append_json_value(out, v, fmt_float);
}

}  // namespace mivora::template_engine
