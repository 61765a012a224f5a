#pragma once

// Reading a whole file as UTF-8 text, or as bytes.
//
// Invalid UTF-8 is an I/O failure of the read, found before anyone parses the text, so that
// a UTF-16 file is reported as unreadable rather than as bad JSON. Nothing is stripped: a
// byte-order mark stays in the text.

#include <filesystem>
#include <string>
#include <string_view>

#include "core/expected.h"

namespace mivora {

// The operating system's wording of why a read failed ("Is a directory", "Permission
// denied"), or "stream did not contain valid UTF-8".
struct ReadError {
  std::string message;
};

Expected<std::string, ReadError> read_utf8_file(const std::filesystem::path& path);

// The whole file as it is, whatever its bytes.
Expected<std::string, ReadError> read_file_bytes(const std::filesystem::path& path);

// Well-formed UTF-8: no overlong forms, no surrogates, nothing above U+10FFFF.
bool is_valid_utf8(std::string_view text);

// The bytes of a text cut at an arbitrary length, without the character the cut split: a
// final sequence that its lead byte says is longer than what is left is dropped. Anything
// else, valid or not, is kept for is_valid_utf8 to judge.
std::string_view without_split_utf8_tail(std::string_view bytes);

}  // namespace mivora
