#pragma once

// Whole-file writing at a plain path, for files outside any output folder (a scaffolded
// plugin's files), and the making of a folder named by a plain path. Files under an output
// folder go through the output writer instead.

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

// Makes the folder `path` and every missing folder above it, links followed, as named. Each
// folder on the way is simply made, one mkdir each, and one that is there already is passed
// ("File exists"): nothing is looked at first, so no failed look can be taken for a folder
// that is missing or there. A file on the way fails as "Not a directory"; a file at `path`
// itself is passed too, for the caller's open of the folder to refuse.
std::error_code make_folder_path(const std::filesystem::path& path);

}  // namespace mivora
