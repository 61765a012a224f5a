/*
 * Turns an app name into a code by lowercasing it and replacing each space with '-', so "My App"
 * becomes "my-app". Valid UTF-8 is lowercased by ICU in the root locale, so non-ASCII letters
 * change too; any other input has only its ASCII A-Z lowered.
 */
#include "cli/app_code.h"

#include <unicode/locid.h>
#include <unicode/unistr.h>

#include <algorithm>

namespace mivora::cli {
namespace {

// ICU replaces ill-formed sequences while decoding, so such input does not survive the round trip
// unchanged.
bool is_valid_utf8(std::string_view text) {
  icu::UnicodeString decoded = icu::UnicodeString::fromUTF8(icu::StringPiece(text.data(), static_cast<int32_t>(text.size())));
  std::string round_trip;
  decoded.toUTF8String(round_trip);
  return round_trip == text;
}

}  // namespace

std::string derive_app_code(std::string_view app_name) {
  std::string lowered;
  if (is_valid_utf8(app_name)) {
    icu::UnicodeString text =
        icu::UnicodeString::fromUTF8(icu::StringPiece(app_name.data(), static_cast<int32_t>(app_name.size())));
    text.toLower(icu::Locale::getRoot());
    text.toUTF8String(lowered);
  } else {
    lowered = std::string(app_name);
    std::transform(lowered.begin(), lowered.end(), lowered.begin(),
                   [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; });
  }
  // Only the ASCII space is replaced; tabs and other whitespace stay as they are.
  std::replace(lowered.begin(), lowered.end(), ' ', '-');
  return lowered;
}

}  // namespace mivora::cli
