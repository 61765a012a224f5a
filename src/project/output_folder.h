#pragma once

// The output folder of a `generate` or `init` run.
//
// A run that makes its output folder itself and then fails must not leave it behind: the
// retry would be refused with "Output directory already exists". A run that starts a new
// project (no --overwrite) makes the folder with one mkdir, so that of two such runs only one
// gets it and the other is told the folder exists; under the folder's lock it checks that the
// folder is still empty, its own. A failed run then empties its own folder (nothing of the
// user's is in it) and removes it, and the missing parent folders it made while they are
// empty. A run removes only folders it made itself, each with its own mkdir, and never one
// that holds anything: another run may be starting a project in the same parents at the
// same moment, and a folder it made, even an empty one, is that run's. A folder that existed
// before the run is never removed.

#include <filesystem>
#include <system_error>
#include <vector>

#include "core/expected.h"
#include "output/change_journal.h"
#include "output/folder_lock.h"

namespace mivora::project {

// What a run may find at its output folder: a folder to write into (made when missing), or
// nothing, for a run that starts a new project there.
enum class FolderMode { MayExist, MustBeNew };

class OutputFolder {
 public:
  // Creates `path` and every missing parent folder, noting which of them this run made. With
  // MustBeNew, a folder already at `path` (also one another run made a moment before) fails
  // with file_exists. On failure, what was created is removed again and the system's error
  // returned.
  static Expected<OutputFolder, std::error_code> create(const std::filesystem::path& path,
                                                        FolderMode mode = FolderMode::MayExist);

  // Under the folder's lock, before anything is written: the folder is the run's own when the
  // run is fresh, made it and finds it still empty. False for a fresh run whose folder is not
  // its own any more (another run came in between the making and the lock): it exists, and is
  // not to be written. Fails when a fresh run's folder cannot be listed: whether it is the
  // run's own is not known then.
  Expected<bool, std::error_code> claim(const OutputFolderLock& lock);

  // What taking the run's changes back does with files it did not record in the folders it
  // made: a new project's folder is all the run's, and goes whole.
  UnknownFiles unknown_files() const { return own_ ? UnknownFiles::Removed : UnknownFiles::Kept; }

  // For a failed run, still under the lock: removes the files left in the folder (not in the
  // folders below) when it is the run's own. Needs no memory.
  void clear_own(const OutputFolderLock& lock) const noexcept;

  // For a run that writes no project (the plugin scaffold, which takes no lock): makes the
  // folder `name` directly in the output folder, noted for remove_made. A folder already
  // there is no error, and not noted.
  std::error_code make_subfolder(const std::filesystem::path& name);

  // For a failed run that writes no project: when this run made the folder, removes the files
  // in it and in the folders it made with make_subfolder, then those folders, then the
  // folder and its parents as remove_if_unused.
  void remove_made() const;

  // For a failed run, after the lock is let go: removes the folder when this run made it and
  // it is empty, then the parents this run made, innermost first, while each is empty. A
  // folder that holds anything keeps itself and every folder above it. Needs no memory.
  void remove_if_unused() const noexcept;

 private:
  std::error_code make_parents();

  std::filesystem::path path_;                          // the folder itself, lexically normal
  std::vector<std::filesystem::path> created_;          // parents made by this run, innermost first
  std::vector<std::filesystem::path> made_subfolders_;  // by make_subfolder, in the order made
  bool made_ = false;                                   // the folder itself was made by this run
  bool fresh_ = false;
  bool own_ = false;
};

}  // namespace mivora::project
