#pragma once

// One run at a time per output folder.
//
// Two runs writing into one folder at once lose files: both archive the same page, both
// rewrite the manifest from what they read before the other saved. A run that writes takes
// an advisory lock on a lock file in the folder for its whole length, until its changes are
// kept or taken back; a second run waits a short while for it and then ends with an error
// naming the folder. The lock goes with the process, also when it is killed, so a crashed run
// never blocks the next one; the lock file itself is removed when the run lets go (a killed
// run leaves it, harmlessly: the next run takes the lock on it).
//
// A killed run may have left its temporary files (a page on its way to its name, a file kept
// for taking changes back). Whoever holds the lock is the only run in the folder, so such
// files are leftovers: taking the lock removes them from the folder and the folders directly
// in it, and the writers remove them from every deeper folder before they write there. A
// folder below is cleared only under its own lock, taken for that moment: one that another
// run holds is that run's to clear (leftovers.h).

#include <chrono>
#include <filesystem>
#include <string>

#include "core/expected.h"
#include "output/leftovers.h"
#include "output/lock_file.h"
#include "output/output_error.h"

namespace mivora {

inline constexpr std::chrono::milliseconds OUTPUT_LOCK_WAIT{5000};

class OutputFolderLock {
 public:
  // Takes the lock of the existing folder `folder`, waiting up to `wait` while another run
  // holds it, and removes the temporary files killed runs left. Fails with the I/O error of
  // the folder or the lock file, a refusal of a lock file that is a link or not a regular
  // file, or FolderInUse naming the folder. On a file system without advisory locks the lock
  // is had all the same, unguarded (guarded() is false), and nothing is removed: a run there
  // cannot tell a killed run's temporary files from those of a run going on.
  static Expected<OutputFolderLock, OutputError> acquire(const std::filesystem::path& folder,
                                                         std::chrono::milliseconds wait = OUTPUT_LOCK_WAIT);

  OutputFolderLock(OutputFolderLock&& other) noexcept;
  OutputFolderLock& operator=(OutputFolderLock&&) = delete;
  OutputFolderLock(const OutputFolderLock&) = delete;
  OutputFolderLock& operator=(const OutputFolderLock&) = delete;
  ~OutputFolderLock();

  // Whether other runs are kept out (false on a file system without advisory locks).
  bool guarded() const { return guarded_; }

  // The folder as it was named.
  const std::filesystem::path& folder() const { return shown_; }

  // The folder's identity, for telling whether two paths lead to one folder.
  FolderIdentity identity() const { return identity_; }

  // Whether the folder holds nothing but the lock file; fails when it cannot be listed.
  Expected<bool, std::error_code> folder_is_empty() const;

  // Removes every entry of the folder but its folders and the lock file, links not followed
  // (folder_clearing.h): for a run that made the folder itself and failed, so that once it
  // has removed the folders it made, nothing of it refuses the next run. Needs no memory.
  // False when something could not be removed.
  bool remove_files() const noexcept;

  // Removes the lock file and lets go; the destructor does it otherwise. Needs no memory.
  void release() noexcept;

 private:
  OutputFolderLock(std::filesystem::path shown, int folder_fd, int lock_fd, bool guarded, FolderIdentity identity);

  std::filesystem::path shown_;
  int folder_fd_ = -1;
  int lock_fd_ = -1;
  bool guarded_ = true;
  FolderIdentity identity_;
};

// The identity of the folder `folder` leads to (links followed, as acquire follows them), for
// taking the locks of several folders in one order: that of their identities. Fails with the
// system's error when its status cannot be read; a folder gone meanwhile fails as "No such
// file or directory".
Expected<FolderIdentity, std::error_code> folder_identity(const std::filesystem::path& folder);

// Whether `a` comes before `b` in that order.
bool locks_before(const FolderIdentity& a, const FolderIdentity& b);

// Whether making or locking a folder failed because the folder, or one above it, went away
// meanwhile: the run that made it failed and removed it again. A run that finds it so makes
// the folder again, as had it come after that run, up to FOLDER_GONE_ATTEMPTS tries in all.
bool folder_went_away(const OutputError& error);
inline constexpr int FOLDER_GONE_ATTEMPTS = 3;

// The WARNING line for a folder whose file system has no advisory locks.
std::string unguarded_folder_warning(const std::filesystem::path& folder);

}  // namespace mivora
