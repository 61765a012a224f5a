#pragma once

// Writing one generated file under the output folder. Each successful write is noted by the
// active WrittenPathRecorder, if any (written_paths.h).

#include <filesystem>
#include <string_view>

#include "core/expected.h"
#include "output/output_error.h"

namespace mivora {

// Checks `relative` with check_relative_path, creates the missing parent folders (and the
// base folder itself), then creates or truncates the file and writes `bytes`. Never
// archives: a caller that wants the previous file kept calls archive_existing_file first.
// Returns the canonical path of the written file (or the joined path when that cannot be
// had); callers normally only look at success or failure.
Expected<std::filesystem::path, OutputError> write_output_file(const std::filesystem::path& base,
                                                               std::string_view relative, std::string_view bytes);

// The same writing for callers that drop the returned path (the plugins write thousands of
// files per run): no canonical path is worked out, and folders are only looked at and
// created when the file cannot be opened for want of them. Same checks, same errors.
Expected<Unit, OutputError> write_output_bytes(const std::filesystem::path& base, std::string_view relative,
                                               std::string_view bytes);

// write_output_bytes for a file that does not exist yet: true when it was written, false when
// something is at the name already (left untouched, for the caller to move aside first). One
// system call finds out and creates the file, where looking first would take a second one.
Expected<bool, OutputError> write_new_output_bytes(const std::filesystem::path& base, std::string_view relative,
                                                   std::string_view bytes);

}  // namespace mivora
