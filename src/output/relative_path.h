#pragma once

// The guard that keeps generated files inside their output folder.
//
// Payload texts (page ids, file names) end up in output paths, so a path is accepted only
// when it is relative and never climbs out. Both "/" and "\" separate components, because
// the generated project is also used on Windows, where either one works.

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "core/expected.h"
#include "output/output_error.h"

namespace mivora {

inline constexpr std::string_view ABSOLUTE_PATH_REASON = "must be relative (absolute path blocked)";
inline constexpr std::string_view TRAVERSAL_REASON = "must not contain '..' (path traversal blocked)";

// Success, or InvalidFilename naming the path as given. A leading separator or a drive
// prefix ("C:") is refused as absolute; a ".." component anywhere as traversal; the first
// offending component decides which. "." and empty components pass.
Expected<Unit, OutputError> check_relative_path(std::string_view relative);

// The components between "/" and "\" separators, empty ones included.
std::vector<std::string_view> split_path_components(std::string_view relative);

// `relative` (already checked) below `base`, component by component, so that "\" acts as a
// separator on every platform. Empty and "." components are dropped.
std::filesystem::path join_relative(const std::filesystem::path& base, std::string_view relative);

// The relative path with every "\" turned into "/": the form reported to users.
std::string to_forward_slashes(std::string_view relative);

}  // namespace mivora
