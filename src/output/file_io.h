#pragma once

// Whole-file writing for the output writer and the asset copier.

#include <filesystem>
#include <string_view>
#include <system_error>

namespace mivora {

// Creates or truncates `target` and writes `bytes` with one write call (repeated only if
// the system accepts fewer bytes), so a file never appears half-assembled from many small
// writes. Returns the operating system's error, or an empty error_code on success.
std::error_code write_whole_file(const std::filesystem::path& target, std::string_view bytes);

// The same, only when nothing is at `target` yet: whatever is there (a file, a folder, a link,
// even a dangling one) is left alone and the answer is file_exists.
std::error_code write_new_file(const std::filesystem::path& target, std::string_view bytes);

}  // namespace mivora
