#pragma once

// Splits template source into tokens: literal text between tags, and the tokens of the
// expressions inside {{ }} and {% %}. Comments ({# #}) and the "-" whitespace markers are
// dealt with here, raw blocks become plain text, so the parser never sees them.
//
// Whitespace markers: "{{-", "{%-" and "{#-" remove all white space (line ends included) at
// the end of the text before the tag; "-}}", "-%}" and "-#}" remove it at the start of the
// text after it. Nothing else touches white space (no block trimming, no left-stripping).

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "template/engine/result.h"

namespace mivora::template_engine {

enum class TokenKind : std::uint8_t {
  Text,        // literal template text (possibly empty after whitespace stripping)
  VarStart,    // {{
  VarEnd,      // }}
  BlockStart,  // {%
  BlockEnd,    // %}
  Name,        // identifiers and keywords
  String,      // a string literal, escapes decoded into `value`
  Int,
  Float,
  Op,   // operators and punctuation, spelled in `text`
  End,  // end of the source
};

struct Token {
  TokenKind kind;
  std::uint32_t line;
  std::string_view text;  // a view into the source (for String: the raw literal)
  std::string value;      // String: the decoded text
  std::int64_t int_value = 0;
  std::uint64_t big_value = 0;  // Int literals above INT64_MAX
  bool is_big = false;
  double float_value = 0;
};

// `source` must outlive the tokens (they point into it).
Result<std::vector<Token>> tokenize(std::string_view source, std::string_view template_name);

const char* token_kind_text(TokenKind kind);

}  // namespace mivora::template_engine
