#pragma once

// One run at a time per output folder.
//
// Two runs writing into one folder at once lose files: both archive the same page, both
// rewrite the manifest from what they read before the other saved. A run that writes takes
// an advisory lock on a lock file in the folder for its whole length; a second run waits a
// short while for it and then ends with an error naming the folder. The lock goes with the
// process, also when it is killed, so a crashed run never blocks the next one; the lock file
// itself is removed when the run lets go.
//
// A killed run may have left its temporary files (a page on its way to its name, a file kept
// for taking changes back). Whoever holds the lock is the only run in the folder, so such
// files in the folder and in the folders directly in it are leftovers: taking the lock
// removes them.

#include <chrono>
#include <filesystem>

#include "core/expected.h"
#include "output/output_error.h"

namespace mivora {

inline constexpr const char* OUTPUT_LOCK_FILE_NAME = ".mivora-dedadiza.lock";
inline constexpr std::chrono::milliseconds OUTPUT_LOCK_WAIT{5000};

class OutputFolderLock {
 public:
  // Takes the lock of the existing folder `folder`, waiting up to `wait` while another run
  // holds it, and removes the temporary files killed runs left. Fails with the I/O error of the folder or the lock
  // file, a refusal of a lock file that is a link or not a regular file, or FolderInUse naming the folder.
  static Expected<OutputFolderLock, OutputError> acquire(const std::filesystem::path& folder,
                                                         std::chrono::milliseconds wait = OUTPUT_LOCK_WAIT);

  OutputFolderLock(OutputFolderLock&& other) noexcept;
  OutputFolderLock& operator=(OutputFolderLock&&) = delete;
  OutputFolderLock(const OutputFolderLock&) = delete;
  OutputFolderLock& operator=(const OutputFolderLock&) = delete;
  ~OutputFolderLock();

  // Removes the lock file and lets go; the destructor does it otherwise.
  void release();

 private:
  OutputFolderLock(int folder_fd, int lock_fd) : folder_fd_(folder_fd), lock_fd_(lock_fd) {}

  int folder_fd_ = -1;
  int lock_fd_ = -1;
};

}  // namespace mivora
