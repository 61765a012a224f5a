/*
 * Escapes control characters in a path or include text for one-line messages. It scans byte by
 * byte and leaves every other byte as it is, including the rest of each UTF-8 sequence.
 */
#include "payload/shown_path.h"

namespace mivora {

namespace {

constexpr char kHexDigits[] = "0123456789abcdef";

void append_u00(std::string& out, unsigned char code) {
  out += "\\u00";
  out.push_back(kHexDigits[code >> 4]);
  out.push_back(kHexDigits[code & 0xF]);
}

}  // namespace

std::string shown_path(std::string_view text) {
  std::string shown;
  shown.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    const auto c = static_cast<unsigned char>(text[i]);
    switch (c) {
      case '\b': shown += "\\b"; continue;
      case '\f': shown += "\\f"; continue;
      case '\n': shown += "\\n"; continue;
      case '\r': shown += "\\r"; continue;
      case '\t': shown += "\\t"; continue;
      default: break;
    }
    // Reached only by bytes the switch did not name; 0x7F is DEL.
    if (c < 0x20 || c == 0x7F) {
      append_u00(shown, c);
    } else if (c == 0xC2 && i + 1 < text.size() && static_cast<unsigned char>(text[i + 1]) >= 0x80 &&
               static_cast<unsigned char>(text[i + 1]) <= 0x9F) {
      // U+0080 to U+009F in UTF-8: C2 followed by the code itself.
      append_u00(shown, static_cast<unsigned char>(text[++i]));
    } else {
      shown.push_back(text[i]);
    }
  }
  return shown;
}

}  // namespace mivora
