#pragma once

// The output folder of a `generate` or `init` run.
//
// A run that creates its output folder and then fails before writing anything into it must
// not leave the empty folder behind: the retry would be refused with "Output directory
// already exists". A folder that existed before the run, or that holds anything, is never
// touched.

#include <filesystem>
#include <system_error>
#include <vector>

#include "core/expected.h"

namespace mivora::project {

class OutputFolder {
 public:
  // Creates `path` and every missing parent folder, noting which of them did not exist
  // before. On failure, what was created is removed again and the system's error returned.
  static Expected<OutputFolder, std::error_code> create(const std::filesystem::path& path);

  // For a failed run: removes the folders this run created, innermost first, while each one
  // holds nothing but empty folders. A file anywhere inside keeps the folder (and its
  // parents) where they are.
  void remove_if_unused() const;

 private:
  std::vector<std::filesystem::path> created_;  // innermost first
};

}  // namespace mivora::project
