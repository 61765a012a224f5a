#pragma once

// What stands at a path, links followed, told apart from a status that cannot be read.
//
// Only a missing entry means that nothing is there: the path's last name is missing
// (ENOENT, a dangling link included) or a file stands where a folder was expected on the way
// (ENOTDIR). Any other failure (no permission, a failing disk, no memory left, a loop of
// links) says nothing about what is there, and a caller that took it for "absent" would act
// on a project it has not seen.

#include <filesystem>
#include <system_error>

#include "core/expected.h"

namespace mivora {

enum class PathKind { Absent, RegularFile, Folder, Other };

// The kind of what `path` leads to; fails with the system's error when its status cannot be
// read for any reason other than its absence.
Expected<PathKind, std::error_code> path_kind(const std::filesystem::path& path);

}  // namespace mivora
