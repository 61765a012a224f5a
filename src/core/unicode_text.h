#pragma once

// Unicode-aware trimming and lower-casing of UTF-8 texts (payload texts, command-line names).
// A byte that is not part of valid UTF-8 is never white space, and lower-casing turns it into
// U+FFFD: callers that print the result check the text's UTF-8 first.

#include <string>
#include <string_view>

namespace mivora {

// The text without leading and trailing code points that have the Unicode White_Space
// property (so U+00A0 and U+3000 count, a zero-width space does not).
std::string_view trim_unicode_space(std::string_view s);
bool is_blank(std::string_view s);  // empty after trimming

// The full Unicode lower-case mapping of the whole text (language-neutral, so "İ" becomes
// "i̇" and a word-final capital sigma becomes "ς").
std::string unicode_lower(std::string_view s);

// The text with every byte sequence that is not valid UTF-8 replaced by U+FFFD (file names
// and paths on their way into messages).
std::string lossy_utf8(std::string_view s);

// The first code point replaced by its full Unicode upper-case mapping, the rest unchanged
// ("shop" -> "Shop", "ßhop" -> "SShop"; a first character without an upper-case form, or a
// first byte that does not start valid UTF-8, leaves the text as it is).
std::string upper_first_char(std::string_view s);

}  // namespace mivora
