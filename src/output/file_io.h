#pragma once

// Whole-file writing at a plain path, for files outside any output folder (a scaffolded
// plugin's files). Files under an output folder go through the output writer instead.

#include <filesystem>
#include <string_view>
#include <system_error>

namespace mivora {

// Creates or truncates `target` and writes `bytes` with one write call (repeated only if
// the system accepts fewer bytes), so a file never appears half-assembled from many small
// writes. Returns the operating system's error, or an empty error_code on success.
std::error_code write_whole_file(const std::filesystem::path& target, std::string_view bytes);

}  // namespace mivora
