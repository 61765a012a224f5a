#pragma once

// Reading a whole file as UTF-8 text, or as bytes: the one way the program reads the files
// it is given. Only a regular file (links followed) is read, and only up to a bound that the
// caller picks for the kind of file (core/read_bounds.h): a device, a FIFO or a file of
// gigabytes fails at once, so no input can make a run wait forever or grow until it aborts.
//
// Invalid UTF-8 is an I/O failure of the read, found before anyone parses the text, so that
// a UTF-16 file is reported as unreadable rather than as bad JSON. Nothing is stripped: a
// byte-order mark stays in the text.

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

#include "core/expected.h"

namespace mivora {

// The operating system's wording of why a read failed ("Is a directory", "Permission
// denied"), or "stream did not contain valid UTF-8". `kind` tells a missing file, a folder,
// bytes that are not UTF-8 text and the reader's own refusals apart from the system's other
// failures (System: the file may be there, but could not be read).
struct ReadError {
  enum class Kind { System, NotFound, Folder, NotUtf8, NotRegularFile, TooLarge };
  std::string message;
  Kind kind = Kind::System;

  // The reader's own refusals: a FIFO, a device or a file past its bound. A caller that may
  // pass over a missing or unreadable optional file still stops at these.
  bool is_refusal() const { return kind == Kind::NotRegularFile || kind == Kind::TooLarge; }
};

// The whole file as it is, whatever its bytes, read only when it is a regular file (links
// followed) of at most `max_bytes`. A missing file (or a missing folder on its way) fails as
// NotFound; a folder as Folder ("Is a directory"); a device, FIFO or socket as NotRegularFile ("not a
// regular file") without a byte read and without waiting for a writer (/dev/zero would never
// end, a FIFO would block); a bigger file as TooLarge ("larger than {max_bytes} bytes"), also
// when it grows while being read. The kind is checked on the opened file, so a regular file
// swapped for a FIFO after a look at its name is refused all the same.
Expected<std::string, ReadError> read_regular_file(const std::filesystem::path& path, std::uint64_t max_bytes);

// The same, as UTF-8 text; bytes that are not fail as NotUtf8.
Expected<std::string, ReadError> read_regular_utf8_file(const std::filesystem::path& path, std::uint64_t max_bytes);

// At most the first `max_bytes` of a regular file, however long it is; the same refusals
// otherwise.
Expected<std::string, ReadError> read_regular_file_head(const std::filesystem::path& path, std::uint64_t max_bytes);

// Well-formed UTF-8: no overlong forms, no surrogates, nothing above U+10FFFF.
bool is_valid_utf8(std::string_view text);

// The bytes of a text cut at an arbitrary length, without the character the cut split: a
// final sequence that its lead byte says is longer than what is left is dropped. Anything
// else, valid or not, is kept for is_valid_utf8 to judge.
std::string_view without_split_utf8_tail(std::string_view bytes);

}  // namespace mivora
