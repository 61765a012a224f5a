#pragma once

// Replacing the files of one page all or nothing.
//
// Regenerating a page moves its previous files aside (archive names) and writes the new
// ones. Should any step fail halfway (a read-only folder, a full disk), the user must not be
// left with a page that has no file at all: the new files written so far are removed again
// and what was moved aside is moved back.

#include <filesystem>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/expected.h"
#include "output/output_error.h"

namespace mivora {

// One file of a page: its path relative to the output folder and its new bytes.
struct PageFile {
  std::string_view relative;
  std::string_view bytes;
};

// Why replacing a page's files failed: the step, the file it failed on and the writer's
// error. Nothing of the page changed on disk, except for the archives listed in
// `not_restored`, which could not be moved back to their names.
struct PageFilesError {
  enum class Step { Archive, Write };

  Step step;
  std::string relative;
  OutputError error;
  std::vector<std::string> not_restored;  // archive paths, relative to the output folder

  // For the end of the caller's message: "; previous file left at '{archive}'" per archive
  // that could not be moved back; empty when all were.
  std::string restore_note() const;
};

// Archives every existing file of `files` (in order), then writes every file (in order).
// Returns the archive paths ("/" separated, in the order of `files`; files that did not
// exist have none), or the first failure after undoing what was done.
Expected<std::vector<std::string>, PageFilesError> replace_page_files(const std::filesystem::path& base,
                                                                      std::span<const PageFile> files);

}  // namespace mivora
