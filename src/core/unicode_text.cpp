#include "core/unicode_text.h"

#include <unicode/locid.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>
#include <unicode/utf8.h>

#include "core/text_file.h"

namespace mivora {

namespace {

bool is_white_space(UChar32 c) { return c >= 0 && u_hasBinaryProperty(c, UCHAR_WHITE_SPACE); }

// ICU builds its table of locales (the root locale of every case mapping among them) on first
// use, and built when no memory is left it waits forever on a lock it holds itself: built as
// the program starts instead, while memory is there.
[[maybe_unused]] const icu::Locale& ROOT_LOCALE_BUILT = icu::Locale::getRoot();

}  // namespace

std::string_view trim_unicode_space(std::string_view s) {
  const auto* bytes = reinterpret_cast<const uint8_t*>(s.data());
  const int32_t length = static_cast<int32_t>(s.size());

  int32_t begin = 0;
  while (begin < length) {
    int32_t next = begin;
    UChar32 c;
    U8_NEXT(bytes, next, length, c);
    if (!is_white_space(c)) break;
    begin = next;
  }
  int32_t end = length;
  while (end > begin) {
    int32_t prev = end;
    UChar32 c;
    U8_PREV(bytes, begin, prev, c);
    if (!is_white_space(c)) break;
    end = prev;
  }
  return s.substr(static_cast<std::size_t>(begin), static_cast<std::size_t>(end - begin));
}

bool is_blank(std::string_view s) { return trim_unicode_space(s).empty(); }

std::string unicode_lower(std::string_view s) {
  icu::UnicodeString text = icu::UnicodeString::fromUTF8(icu::StringPiece(s.data(), static_cast<int32_t>(s.size())));
  text.toLower(icu::Locale::getRoot());
  std::string out;
  text.toUTF8String(out);
  return out;
}

std::string lossy_utf8(std::string_view s) {
  if (is_valid_utf8(s)) return std::string(s);
  std::string out;
  icu::UnicodeString::fromUTF8(icu::StringPiece(s.data(), static_cast<int32_t>(s.size()))).toUTF8String(out);
  return out;
}

std::string upper_first_char(std::string_view s) {
  if (s.empty()) return {};
  const auto* bytes = reinterpret_cast<const uint8_t*>(s.data());
  int32_t end = 0;
  UChar32 c;
  U8_NEXT(bytes, end, static_cast<int32_t>(s.size()), c);
  if (c < 0) return std::string(s);
  icu::UnicodeString first(c);
  first.toUpper(icu::Locale::getRoot());
  std::string out;
  first.toUTF8String(out);
  out.append(s.substr(static_cast<std::size_t>(end)));
  return out;
}

}  // namespace mivora
