#pragma once

// Writing one generated file under the output folder.
//
// Nothing is written through a symbolic link: the folders between the output folder and the
// file are opened without following links (folder_tree.h), and a link, a named pipe or any
// other file that is not a regular file standing at the file's name is refused, not opened.
// A file is never written in place: the bytes go to a temporary file beside it that then
// takes its name in one step (folder_entries.h), so the name holds the previous file or the
// new one, whole, whenever anyone looks and even after a killed run. The rule a run set for
// the folder (write_rule.h) sees every file first.

#include <filesystem>
#include <string_view>

#include "core/expected.h"
#include "output/folder_entries.h"
#include "output/output_error.h"

namespace mivora {

// Checks `relative` with check_relative_path, creates the missing parent folders (and the
// base folder itself), then writes `bytes` to the file, creating it or replacing the regular
// file there. Never archives: a caller that wants the previous file kept calls
// archive_existing_file first. Returns the canonical path of the written file (or the joined
// path when that cannot be had); callers normally only look at success or failure.
Expected<std::filesystem::path, OutputError> write_output_file(const std::filesystem::path& base,
                                                               std::string_view relative, std::string_view bytes);

// The same writing for callers that drop the returned path (the plugins write thousands of
// files per run): no canonical path is worked out. Same checks, same errors.
Expected<Unit, OutputError> write_output_bytes(const std::filesystem::path& base, std::string_view relative,
                                               std::string_view bytes);

class FolderTree;

// write_output_bytes into an open tree of folders (folder_tree.h), for callers that write
// many files in one go.
Expected<Unit, OutputError> write_output_in(FolderTree& tree, std::string_view relative, std::string_view bytes);

// What stands at `relative` under `base`, links not followed, for a command that plans its
// changes before it makes them: absent (also when a folder on the way is missing), a regular
// file, a folder, a link or something else. A folder on the way that is a link is refused as
// the writer would refuse it; so is one that is a file.
Expected<EntryKind, OutputError> output_entry_kind(const std::filesystem::path& base, std::string_view relative);

}  // namespace mivora
