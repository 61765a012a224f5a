#include "core/escaping.h"

#include <array>
#include <string>

#include "core/text_case.h"

namespace mivora {

namespace {

// The bytes an escaper has to look at; every other byte is copied in runs. Byte-wise is
// enough: the characters escaped are ASCII, and UTF-8 never uses ASCII bytes inside a
// multi-byte character, so every other character is copied intact. 0xE2 is the lead byte
// of U+2028 and U+2029.
using ByteSet = std::array<bool, 256>;

constexpr ByteSet byte_set(std::string_view bytes) {
  ByteSet set{};
  for (char c : bytes) set[static_cast<unsigned char>(c)] = true;
  return set;
}

constexpr ByteSet HTML_SPECIAL = byte_set("\"&'<>");
constexpr ByteSet SCRIPT_SPECIAL = byte_set("\\\n\r<'\"\xE2");
constexpr ByteSet COMMENT_SPECIAL = byte_set("\n\r*<\xE2");
constexpr ByteSet JS_HTML_SPECIAL = byte_set("\"&'<>\\\n\r\xE2");

constexpr std::string_view LINE_SEPARATOR = "\u2028";
constexpr std::string_view PARAGRAPH_SEPARATOR = "\u2029";

// U+2028 or U+2029 at `i`: both end a line of script, but their three UTF-8 bytes are no
// ASCII line break.
bool unicode_line_break_at(std::string_view text, std::size_t i) {
  if (text[i] != '\xE2') return false;
  const std::string_view three = text.substr(i, 3);
  return three == LINE_SEPARATOR || three == PARAGRAPH_SEPARATOR;
}

// Appends `text` to `out`, runs of bytes outside `special` at once. For each byte in it,
// escape(i) appends what stands for it and returns the index of the last byte it consumed.
template <class Escape>
void escape_bytes(std::string& out, std::string_view text, const ByteSet& special, Escape escape) {
  for (std::size_t i = 0; i < text.size(); ++i) {
    std::size_t run_end = i;
    while (run_end < text.size() && !special[static_cast<unsigned char>(text[run_end])]) ++run_end;
    out.append(text, i, run_end - i);
    if (run_end == text.size()) break;
    i = escape(run_end);
  }
}

// U+2028 or U+2029 at `i` as the script escape \u2028 or \u2029.
std::string_view unicode_line_break_escape(std::string_view text, std::size_t i) {
  return text.substr(i, 3) == LINE_SEPARATOR ? "\\u2028" : "\\u2029";
}

// The entity of one of the five HTML_SPECIAL bytes.
std::string_view html_entity(char c) {
  switch (c) {
    case '"': return "&quot;";
    case '&': return "&amp;";
    case '\'': return "&#x27;";
    case '<': return "&lt;";
    default: return "&gt;";
  }
}

}  // namespace

void append_html_escaped(std::string& out, std::string_view text) {
  escape_bytes(out, text, HTML_SPECIAL, [&](std::size_t i) {
    out += html_entity(text[i]);
    return i;
  });
}

std::string html_escape(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  append_html_escaped(out, text);
  return out;
}

namespace {

// Appends the escape of a byte that would end or break any script string literal (backslash,
// CR, LF, the lead byte of U+2028 or U+2029) and returns the index of the last byte it took;
// for any other byte appends nothing and returns kNotLineBreak.
constexpr std::size_t kNotLineBreak = static_cast<std::size_t>(-1);
std::size_t append_literal_escape(std::string& out, std::string_view text, std::size_t i) {
  switch (text[i]) {
    case '\\': out += "\\\\"; return i;
    case '\n': out += "\\n"; return i;
    case '\r': out += "\\r"; return i;
    case '\xE2':
      if (!unicode_line_break_at(text, i)) return kNotLineBreak;
      out += unicode_line_break_escape(text, i);
      return i + 2;
    default: return kNotLineBreak;
  }
}

}  // namespace

void append_js_string_escaped(std::string& out, std::string_view text, char quote) {
  escape_bytes(out, text, SCRIPT_SPECIAL, [&](std::size_t i) {
    if (const std::size_t last = append_literal_escape(out, text, i); last != kNotLineBreak) return last;
    // A quote: only the one that delimits the literal needs a backslash; "</" becomes "<\/".
    const char c = text[i];
    if (c == quote) out += '\\';
    out += c;
    if (c == '<' && i + 1 < text.size() && text[i + 1] == '/') out += '\\';
    return i;
  });
}

std::string js_string_escape(std::string_view text, char quote) {
  std::string out;
  out.reserve(text.size());
  append_js_string_escaped(out, text, quote);
  return out;
}

void append_js_html_escaped(std::string& out, std::string_view text) {
  // One pass for both: the entities hold no byte the literal escapes, and every quote and
  // "<" has become an entity, so what is left for the literal is backslashes and line breaks.
  escape_bytes(out, text, JS_HTML_SPECIAL, [&](std::size_t i) {
    if (const std::size_t last = append_literal_escape(out, text, i); last != kNotLineBreak) return last;
    // A byte of an ellipsis or another character led by 0xE2 passes; the rest are markup.
    if (text[i] == '\xE2') out += text[i];
    else out += html_entity(text[i]);
    return i;
  });
}

std::string js_html_escape(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  append_js_html_escaped(out, text);
  return out;
}

void append_js_comment_escaped(std::string& out, std::string_view text) {
  escape_bytes(out, text, COMMENT_SPECIAL, [&](std::size_t i) {
    const char c = text[i];
    const char next = i + 1 < text.size() ? text[i + 1] : '\0';
    if (c == '\n' || c == '\r') {
      out += ' ';
    } else if (unicode_line_break_at(text, i)) {
      out += ' ';
      return i + 2;
    } else {
      out += c;
      if (c == '*' && next == '/') out += ' ';
      else if (c == '<' && next == '/') out += '\\';
    }
    return i;
  });
}

std::string js_comment_escape(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  append_js_comment_escaped(out, text);
  return out;
}

void make_script_safe_json(std::string& json, std::size_t from) {
  // Both can only stand inside a JSON string, where "\/" and the \u escapes mean the same.
  const std::string_view tail = std::string_view(json).substr(from);
  if (tail.find("</") == std::string_view::npos && tail.find(LINE_SEPARATOR) == std::string_view::npos &&
      tail.find(PARAGRAPH_SEPARATOR) == std::string_view::npos)
    return;
  std::string safe;
  safe.reserve(tail.size() + 8);
  for (std::size_t i = 0; i < tail.size(); ++i) {
    if (unicode_line_break_at(tail, i)) {
      safe += unicode_line_break_escape(tail, i);
      i += 2;
      continue;
    }
    safe += tail[i];
    if (tail[i] == '<' && i + 1 < tail.size() && tail[i + 1] == '/') safe += '\\';
  }
  json.replace(from, std::string::npos, safe);
}

void append_js_member_access(std::string& out, std::string_view key) {
  if (is_identifier_name(key)) {
    out += '.';
    out += key;
    return;
  }
  out += "['";
  append_js_string_escaped(out, key, '\'');
  out += "']";
}

void append_js_property_name(std::string& out, std::string_view key) {
  if (is_identifier_name(key)) {
    out += key;
    return;
  }
  out += '\'';
  append_js_string_escaped(out, key, '\'');
  out += '\'';
}

std::string js_member_access(std::string_view key) {
  std::string out;
  append_js_member_access(out, key);
  return out;
}

std::string js_property_name(std::string_view key) {
  std::string out;
  append_js_property_name(out, key);
  return out;
}

}  // namespace mivora
