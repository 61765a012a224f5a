/*
 * Measures terminal columns: escape sequences are cut out first, then the rest is decoded as UTF-8
 * with ICU and each code point is weighed by its general category and East Asian width.
 */
#include "console/display_width.h"

#include <unicode/uchar.h>
#include <unicode/utf8.h>

namespace mivora::console {
namespace {

constexpr char ESC = '\x1b';

// Length of the escape sequence starting at `i` (text[i] is ESC).
std::size_t escape_length(std::string_view text, std::size_t i) {
  std::size_t j = i + 1;
  // An ESC as the last byte is taken as a sequence of length 1.
  if (j >= text.size()) return 1;
  if (text[j] == '[') {  // CSI: parameters and intermediates, then one final byte @..~
    ++j;
    while (j < text.size() && !(text[j] >= 0x40 && text[j] <= 0x7e)) ++j;
    // "\x1b[31m" stops at 'm' and gives 5; a CSI with no final byte runs to the end of the text.
    return (j < text.size() ? j + 1 : j) - i;
  }
  return 2;  // ESC followed by one character
}

int code_point_width(UChar32 c) {
  if (c == 0) return 0;
  if (u_iscntrl(c)) return 0;
  auto category = static_cast<UCharCategory>(u_charType(c));
  if (category == U_NON_SPACING_MARK || category == U_ENCLOSING_MARK) return 0;
  // The soft hyphen U+00AD is the one format character left at width 1.
  if (c == 0x200B || (category == U_FORMAT_CHAR && c != 0x00AD)) return 0;
  if (c >= 0x1160 && c <= 0x11FF) return 0;  // Hangul medial vowels and final consonants join
  auto east_asian = static_cast<UEastAsianWidth>(u_getIntPropertyValue(c, UCHAR_EAST_ASIAN_WIDTH));
  if (east_asian == U_EA_WIDE || east_asian == U_EA_FULLWIDTH) return 2;
  return 1;
}

}  // namespace

std::string strip_escapes(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size();) {
    if (text[i] == ESC) {
      i += escape_length(text, i);
    } else {
      out.push_back(text[i]);
      ++i;
    }
  }
  return out;
}

std::size_t display_width(std::string_view text) {
  std::string plain = strip_escapes(text);
  std::size_t width = 0;
  int32_t i = 0;
  const auto length = static_cast<int32_t>(plain.size());
  const auto* bytes = reinterpret_cast<const uint8_t*>(plain.data());
  while (i < length) {
    UChar32 c;
    U8_NEXT(bytes, i, length, c);
    // U8_NEXT gives a negative c for an ill-formed sequence, which then counts 1.
    width += c < 0 ? 1 : code_point_width(c);
  }
  return width;
}

}  // namespace mivora::console
