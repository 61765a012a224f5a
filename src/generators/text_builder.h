#pragma once

// The one way generators build text. A generator appends its fragment to a buffer the caller
// owns: a page builder keeps one buffer for a whole run, so once it has grown to the biggest
// fragment, building a page's fragments allocates nothing. Line breaks and indentation are
// put in here and nowhere else:
//
//   TextBuilder b(out, 4);                          // every line starts four blanks in
//   b.line(0, "<label for=\"", id, "\">");         // "\n" before every line but the first
//   b.line(4, html(caption));                       // payload texts only through an escaper
//   b.add("</label>");                              // continues the last line
//   generate_control(b.next_line(), field, id, 4);  // a nested generator writes the next line
//
// A fragment is a list of lines joined with "\n", with no line break after its last line
// (the page templates insert it unchanged); blank() adds an empty line, so a fragment that
// must end with a line break ends with blank(). An indent is a number of blanks and is
// written even before an empty text, as the generated files have always had it.
//
// Pieces of a line: texts (anything that converts to std::string_view), single characters,
// integers (in decimal), names derived from checked identifier names (kebab(), pascal(),
// camel(), field_id()), and the escaped payload texts made by html(), js_text(), js_quoted(), js_html(),
// js_comment(), attribute(), js_display(), js_literal(), member_access() and
// property_name() below. A payload text never enters generated markup or script otherwise.
//
// Long constant blocks of script read as the script they are: a raw string literal whose
// @name@ slots are filled in as it is appended (append_filled, TextBuilder::block).

#include <charconv>
#include <concepts>
#include <cstddef>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>

#include "core/text_case.h"
#include "generators/escaping.h"
#include "json/json_members.h"
#include "json/json_value.h"

namespace mivora {

// --- Escaped pieces -----------------------------------------------------------------------

struct HtmlText {
  std::string_view text;
};
struct ScriptText {
  std::string_view text;
  char quote;
};
struct QuotedScriptText {
  std::string_view text;
};
struct ScriptHtml {
  std::string_view text;
};
struct ScriptComment {
  std::string_view text;
};
struct DisplayAttribute {
  const JsonValue& value;
};
struct ScriptDisplay {
  const JsonValue& value;
};
struct ScriptLiteral {
  const JsonValue& value;
};
struct MemberAccess {
  std::string_view key;
};
struct PropertyName {
  std::string_view key;
};
struct KebabName {
  std::string_view name;
};
struct PascalName {
  std::string_view name;
};
struct CamelName {
  std::string_view name;
};
struct FieldId {
  const JsonValue& field;
};

// HTML element text or attribute value (html_escape).
inline HtmlText html(std::string_view text) { return {text}; }
// Inside a script string delimited by `quote` (js_string_escape).
inline ScriptText js_text(std::string_view text, char quote = '\'') { return {text, quote}; }
// A whole single-quoted script string: 'text' (js_string_escape).
inline QuotedScriptText js_quoted(std::string_view text) { return {text}; }
// Markup inside a single-quoted script string (js_html_escape).
inline ScriptHtml js_html(std::string_view text) { return {text}; }
// Inside a script comment (js_comment_escape).
inline ScriptComment js_comment(std::string_view text) { return {text}; }
// The display text of a JSON value as an HTML attribute value or element text.
inline DisplayAttribute attribute(const JsonValue& value) { return {value}; }
// The display text of a JSON value inside a single-quoted script string (js_quote_escape).
inline ScriptDisplay js_display(const JsonValue& value) { return {value}; }
// A JSON value as a script literal (write_js_value).
inline ScriptLiteral js_literal(const JsonValue& value) { return {value}; }
// A record member read or named by a payload key (js_member_access, js_property_name).
inline MemberAccess member_access(std::string_view key) { return {key}; }
inline PropertyName property_name(std::string_view key) { return {key}; }
// Names derived from checked identifier names (snake_to_kebab, snake_to_pascal,
// snake_to_camel), and a field's element id (field_element_id).
inline KebabName kebab(std::string_view name) { return {name}; }
inline PascalName pascal(std::string_view name) { return {name}; }
inline CamelName camel(std::string_view name) { return {name}; }
inline FieldId field_id(const JsonValue& field) { return {field}; }

inline void append_piece(std::string& out, std::string_view text) { out += text; }
inline void append_piece(std::string& out, char c) { out += c; }
template <std::integral I>
requires(!std::same_as<I, bool> && !std::same_as<I, char>) void append_piece(std::string& out, I number) {
  char digits[24];
  const auto end = std::to_chars(digits, digits + sizeof digits, number).ptr;
  out.append(digits, end);
}
inline void append_piece(std::string& out, HtmlText p) { append_html_escaped(out, p.text); }
inline void append_piece(std::string& out, ScriptText p) { append_js_string_escaped(out, p.text, p.quote); }
inline void append_piece(std::string& out, QuotedScriptText p) {
  out += '\'';
  append_js_string_escaped(out, p.text, '\'');
  out += '\'';
}
inline void append_piece(std::string& out, ScriptHtml p) { append_js_html_escaped(out, p.text); }
inline void append_piece(std::string& out, ScriptComment p) { append_js_comment_escaped(out, p.text); }
void append_piece(std::string& out, DisplayAttribute p);
inline void append_piece(std::string& out, ScriptDisplay p) { append_js_quote_escaped(out, p.value); }
void append_piece(std::string& out, ScriptLiteral p);
inline void append_piece(std::string& out, MemberAccess p) { append_js_member_access(out, p.key); }
inline void append_piece(std::string& out, PropertyName p) { append_js_property_name(out, p.key); }
inline void append_piece(std::string& out, KebabName p) { append_snake_to_kebab(out, p.name); }
inline void append_piece(std::string& out, PascalName p) { append_snake_to_pascal(out, p.name); }
inline void append_piece(std::string& out, CamelName p) { append_snake_to_camel(out, p.name); }
void append_piece(std::string& out, FieldId p);

// --- Constant blocks ----------------------------------------------------------------------

// A value for the slot "@name@" of a constant block.
struct Slot {
  std::string_view name;
  std::string_view value;
};

// Appends `text` with every "@name@" of a listed slot replaced by its value; every other
// "@" is copied. Slot values are identifiers and element ids the generators derive from
// checked names, or texts escaped beforehand: this adds no escaping.
void append_filled(std::string& out, std::string_view text, std::span<const Slot> slots);
inline void append_filled(std::string& out, std::string_view text, std::initializer_list<Slot> slots) {
  append_filled(out, text, std::span<const Slot>(slots.begin(), slots.size()));
}

// --- The builder --------------------------------------------------------------------------

class TextBuilder {
 public:
  // Appends to `out` after what it holds; every line starts `base_indent` blanks in.
  explicit TextBuilder(std::string& out, std::size_t base_indent = 0) : out_(&out), base_(base_indent) {}

  // A new line: base indent plus `indent` blanks, then the pieces.
  template <typename... Pieces>
  TextBuilder& line(std::size_t indent, const Pieces&... pieces) {
    start_line();
    out_->append(base_ + indent, ' ');
    (append_piece(*out_, pieces), ...);
    return *this;
  }
  // More pieces on the current line (the first line when there is none yet).
  template <typename... Pieces>
  TextBuilder& add(const Pieces&... pieces) {
    if (lines_ == 0) lines_ = 1;
    (append_piece(*out_, pieces), ...);
    return *this;
  }
  // An empty line: nothing on it, not even the indent.
  TextBuilder& blank() {
    start_line();
    return *this;
  }
  // Starts a new line and hands the buffer over, for a generator that writes the line (and
  // maybe more) itself, indenting its own lines.
  std::string& next_line() {
    start_line();
    return *out_;
  }
  // A constant block (append_filled) starting on a new line; its own line breaks and
  // indentation are kept as written.
  TextBuilder& block(std::string_view text, std::span<const Slot> slots = {}) {
    start_line();
    append_filled(*out_, text, slots);
    return *this;
  }
  TextBuilder& block(std::string_view text, std::initializer_list<Slot> slots) {
    return block(text, std::span<const Slot>(slots.begin(), slots.size()));
  }

  // No line has been started.
  bool empty() const { return lines_ == 0; }
  std::string& buffer() { return *out_; }

 private:
  void start_line() {
    if (lines_++ > 0) *out_ += '\n';
  }

  std::string* out_;
  std::size_t base_;
  std::size_t lines_ = 0;
};

}  // namespace mivora
