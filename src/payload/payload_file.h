#pragma once

// Reading one payload file and the lexical path rules of the loader.

#include <cstdint>
#include <filesystem>
#include <limits>
#include <string>

#include "core/expected.h"
#include "json/json_value.h"
#include "payload/payload_error.h"

namespace mivora {

// The file's JSON value, of whatever kind. A path that names nothing is NotFound. Io is a
// path that cannot be followed (a link loop, a folder without search permission), a file
// that cannot be read as UTF-8 text (a folder, invalid UTF-8) and anything but a regular
// file ("not a regular file": a device or a FIFO is never read); a file of more than
// `max_bytes` is SizeLimit naming the path, not read; bad JSON is InvalidJson. The text goes
// to the reader exactly as read (a byte-order mark stays and is refused there). `size`
// receives the length of the text read.
Expected<JsonValue, PayloadError> read_payload_file(const std::filesystem::path& path,
                                                    std::uint64_t max_bytes = std::numeric_limits<std::uint64_t>::max(),
                                                    std::uint64_t* size = nullptr);

// Lexical normalisation: "." dropped, ".." takes away the name before it; ".." of the root
// is the root ("/../../x" is "/x"), and a relative path keeps the ".." that climb above its
// start ("a/../../x" is "../x"). Never looks at the disk: "link/../x" is "x" even when
// "link" is a symbolic link to a folder elsewhere, whose parent the system would go to.
std::filesystem::path normalize_path(const std::filesystem::path& path);

// Component-wise equality, where "a/./b", "a//b" and "a/b/" all equal "a/b" (a leading "."
// counts); case matters.
bool same_path(const std::filesystem::path& a, const std::filesystem::path& b);
// One text per path that same_path holds equal, to compare paths many times over.
std::string comparable_path_key(const std::filesystem::path& path);

// The parent folder, or "." for a path without one.
std::filesystem::path parent_or_current(const std::filesystem::path& path);

}  // namespace mivora
