#pragma once

// Output paths and names given on the command line: they become folders and file names and
// come back in one-line messages, tables and the start script. An empty path or a line break
// in either is refused before anything is done, and a path that steps into a folder only to
// step out again is taken the short way, so that the folder is never created.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "core/expected.h"

namespace mivora::project {

// Nothing when `path`, given with `option` (as in "--output"), can be used; else the message
// to show after "ERROR: ": "{option} must not be empty." or "{option} '{path}' must not
// contain a line break." (line breaks shown as escapes).
std::optional<std::string> check_output_path(std::string_view option, const std::filesystem::path& path);

// "{option} '{text}' must not contain a line break." when the text holds one, else nothing.
std::optional<std::string> check_no_line_break(std::string_view option, std::string_view text);

// The text with each line break (CR, LF, VT, FF, NEL, U+2028, U+2029) written as an escape
// ("\n", "\r", "\u2028", ...), so that a refused name stays on its message's line.
std::string shown_on_one_line(std::string_view text);
bool has_line_break(std::string_view text);

// `path` with each "name/.." removed where `name` does not exist yet: creating that folder
// only to leave it again would leave it behind (-o a/../b made "a" as well as "b"). A name
// that exists stays, since ".." after a link to a folder leads to the link target's parent,
// not back here. Nothing is created; only the existence of the folders on the way is read.
// When that cannot be read, the message to show after "ERROR: " ("I/O error at '{}': {}"):
// which way the path goes is not known then.
Expected<std::filesystem::path, std::string> without_detours(const std::filesystem::path& path);

}  // namespace mivora::project
