#pragma once

// Moving a file aside before generation replaces it, so hand edits are never lost.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "core/expected.h"
#include "output/output_error.h"

namespace mivora {

// "{relative}.archive.{n}" with n zero-padded to at least three digits (000 ... 999, 1000).
std::string archive_name(std::string_view relative, std::uint32_t n);

// When `relative` (under `base`) is a regular file, renames it to the first archive name at
// which nothing exists, searching from 0 every time so that a number freed by deleting an
// archive is taken again. The name is claimed in the rename itself: an archive that appears
// at it meanwhile is passed over, never replaced. Returns that archive path relative to
// `base` with "/" separators; nothing when there is no regular file to move (nothing there,
// a folder, something the file system cannot report on). Fails on a refused path (even when
// no file exists), on a symbolic link at the path or at a folder on the way (what it points
// to is not the folder's to move), and on a failed rename.
Expected<std::optional<std::string>, OutputError> archive_existing_file(const std::filesystem::path& base,
                                                                        std::string_view relative);

}  // namespace mivora
