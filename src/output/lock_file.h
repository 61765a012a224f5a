#pragma once

// A folder's lock file, opened and locked with care.
//
// The lock a run holds on a folder for its whole length (folder_lock.h) is taken here, one
// try at a time: the caller decides whether to wait. Whatever stands at the name is never
// followed (a link) or waited on (a named pipe), and a lock on a file that is no longer at the
// name does not count: the run before removes the file as it lets go, and a run that opened
// it just before would otherwise hold a lock that keeps nobody out.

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

}  // namespace mivora
