#pragma once

// A folder's lock file, opened and locked with care.
//
// Every lock a run takes on a folder is taken here, one try at a time: the one it holds for
// its whole length (folder_lock.h), whose caller decides whether to wait, and the ones it
// takes for a moment on folders below, to clear them of killed runs' temporary files
// (leftovers.h). Whatever stands at the name is never followed (a link) or waited on (a named
// pipe), and a lock on a file that is no longer at the name does not count: the run before
// removes the file as it lets go, and a run that opened it just before would otherwise hold a
// lock that keeps nobody out.

#include <optional>
#include <system_error>

namespace mivora {

inline constexpr const char* OUTPUT_LOCK_FILE_NAME = ".mivora-dedadiza.lock";

struct LockAttempt {
  enum class Outcome {
    Taken,        // the lock is held on the file at the name
    Busy,         // another holder has it (or the call was interrupted): try again later
    Unsupported,  // the file system has no advisory locks
    Failed,       // `error` says why: the system's error or a refusal of what is at the name
  };
  Outcome outcome = Outcome::Failed;
  int fd = -1;           // the open lock file when Taken or Unsupported, for the caller to close
  bool created = false;  // the file was made by this attempt
  std::error_code error;
};

// Opens the lock file in the open folder `folder` (making it when missing) and takes its
// lock without waiting.
LockAttempt try_lock_file(int folder);

// The lock of a folder the run does not hold, taken for a moment without waiting: a folder
// is cleared of leftovers only while its own lock is held, so that no run working there
// loses its temporary files. When it goes, the lock file goes with it (a stale one that a
// killed run left too), so clearing leaves nothing behind.
class BriefFolderLock {
 public:
  // Nothing when another run holds the folder, when its file system has no advisory locks
  // (a run there cannot tell a killed run's temporary files from a live one's; a lock file
  // made for the attempt is removed again) or when the lock file cannot be had.
  static std::optional<BriefFolderLock> try_take(int folder);

  BriefFolderLock(BriefFolderLock&& other) noexcept;
  BriefFolderLock& operator=(BriefFolderLock&&) = delete;
  BriefFolderLock(const BriefFolderLock&) = delete;
  BriefFolderLock& operator=(const BriefFolderLock&) = delete;
  ~BriefFolderLock();

 private:
  BriefFolderLock(int folder_fd, int lock_fd) : folder_fd_(folder_fd), lock_fd_(lock_fd) {}

  int folder_fd_ = -1;  // its own copy: the caller may close the folder first
  int lock_fd_ = -1;
};

}  // namespace mivora
