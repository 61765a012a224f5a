#pragma once

// The output folder of a `generate` or `init` run.
//
// A run that makes its output folder itself and then fails must not leave it behind: the
// retry would be refused with "Output directory already exists". A run that starts a new
// project (no --overwrite) makes the folder with one mkdir, so that of two such runs only one
// gets it and the other is told the folder exists; under the folder's lock it checks that the
// folder is still empty, its own. A failed run then removes its own folder whole (nothing of
// the user's is in it), and the missing parent folders it made while they hold nothing. A
// folder that existed before the run is never removed.

#include <filesystem>
#include <system_error>
#include <vector>

#include "core/expected.h"
#include "output/folder_lock.h"

namespace mivora::project {

// What a run may find at its output folder: a folder to write into (made when missing), or
// nothing, for a run that starts a new project there.
enum class FolderMode { MayExist, MustBeNew };

class OutputFolder {
 public:
  // Creates `path` and every missing parent folder, noting which of them did not exist
  // before. With MustBeNew, a folder already at `path` (also one another run made a moment
  // before) fails with file_exists. On failure, what was created is removed again and the
  // system's error returned.
  static Expected<OutputFolder, std::error_code> create(const std::filesystem::path& path,
                                                        FolderMode mode = FolderMode::MayExist);

  // Under the folder's lock, before anything is written: the folder is the run's own when the
  // run is fresh, made it and finds it still empty. False for a fresh run whose folder is not its own any
  // more (another run came in between the making and the lock): it exists, and is not to be
  // written.
  bool claim(const OutputFolderLock& lock);

  // For a failed run, still under the lock: empties the folder when it is the run's own.
  void clear_own(const OutputFolderLock& lock) const;

  // For a failed run that writes no project (the plugin scaffold, which takes no lock):
  // removes the folder whole when this run made it, then the parents as remove_if_unused.
  void remove_made() const;

  // For a failed run, after the lock is let go: removes the folders this run created,
  // innermost first, while each one holds nothing but empty folders. A file anywhere inside
  // keeps the folder (and its parents) where they are.
  void remove_if_unused() const;

 private:
  std::filesystem::path path_;                  // the folder itself, lexically normal
  std::vector<std::filesystem::path> created_;  // innermost first
  bool made_ = false;                           // the folder itself was made by this run
  bool fresh_ = false;
  bool own_ = false;
};

}  // namespace mivora::project
