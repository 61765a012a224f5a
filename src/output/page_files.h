#pragma once

// Replacing the files of one page all or nothing.
//
// Regenerating a page keeps its previous files under archive names and writes the new ones.
// At no moment is a page's name without a whole file: the previous file is linked to its
// archive name first, then the new file, written beside it, takes the name in one step.
// Should any step fail halfway (a read-only folder, a full disk), the new files written so
// far are taken back and each previous file takes its name again.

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

// Puts every file of `files` in place, in order, each existing one archived first (through
// the output writer's checks and the folder's write rule). In a tree that records its
// changes (folder_tree.h) a failure leaves what was done to the run, which takes back all of
// its changes together.
// Returns the archive paths ("/" separated, in the order of `files`; files that did not
// exist have none), or the first failure after undoing what was done.
Expected<std::vector<std::string>, PageFilesError> replace_page_files(const std::filesystem::path& base,
                                                                      std::span<const PageFile> files);

}  // namespace mivora
