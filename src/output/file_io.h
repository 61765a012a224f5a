#pragma once

// Whole-file writing at a plain path, for files outside any output folder (a scaffolded
// plugin's files). Files under an output folder go through the output writer instead.

#include <filesystem>
#include <string_view>
#include <system_error>

namespace mivora {

// Puts `bytes` at `target` as the output writer does: written to a temporary file beside it
// that then takes the name in one step, so the name never holds a half-written or empty file,
// also after a full disk or a killed run; a regular file there is replaced, a link or a
// special file refused. Returns the operating system's error (or the refusal), or an empty
// error_code on success.
std::error_code write_whole_file(const std::filesystem::path& target, std::string_view bytes);

}  // namespace mivora
