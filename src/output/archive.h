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

// When `relative` (under `base`, links followed) is a regular file, renames it to the first
// archive name for which nothing exists yet, searching from 0 every time so that a number
// freed by deleting an archive is taken again. Returns that archive path relative to `base`
// with "/" separators; nothing when there was no regular file to move. Fails on a refused
// path (even when no file exists) and on a failed rename.
Expected<std::optional<std::string>, OutputError> archive_existing_file(const std::filesystem::path& base,
                                                                        std::string_view relative);

}  // namespace mivora
