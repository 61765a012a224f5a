#pragma once

// Writing an embedded folder out below the output folder (static assets of the plugins).

#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "core/expected.h"
#include "output/embedded_folder.h"
#include "output/output_error.h"

namespace mivora {

// The relative paths copy_embedded_dir(folder, base, prefix) writes, in its order, without
// touching the disk: what a preview lists for an asset folder. Each file's path is taken
// relative to `folder` ("\" read as "/") and put under `prefix` ("" for none): the folder's
// own files first, then each sub-folder in stored order.
std::vector<std::string> embedded_copy_paths(const EmbeddedFolder& folder, std::string_view prefix);

// Writes every file of `folder` to base/<path of embedded_copy_paths> through the output
// writer, creating parent folders and replacing existing files (a link on the way or at a
// name is refused, as for every write under an output folder). Returns those paths in
// writing order, or the first failure, naming its path (the files written before it stay).
// No archiving: the tree is the program's own data. A folder without any file creates
// nothing.
Expected<std::vector<std::string>, OutputError> copy_embedded_dir(const EmbeddedFolder& folder,
                                                                  const std::filesystem::path& base,
                                                                  std::string_view prefix);

}  // namespace mivora
