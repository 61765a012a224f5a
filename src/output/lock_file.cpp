#include "output/lock_file.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>

#include "core/path_kind.h"
#include "output/change_faults.h"
#include "output/refusals.h"

namespace mivora {

namespace {

std::error_code last_error() { return {errno, std::system_category()}; }

// A file that keeps going from the name between our open and our lock means holders keep
// letting go meanwhile; after this many tries the folder counts as busy.
constexpr int MOVED_TRIES = 8;

bool is_unsupported(std::error_code failed) {
  return failed == std::errc::no_lock_available || failed == std::errc::operation_not_supported ||
         failed == std::errc::function_not_supported || failed == std::errc::not_supported;
}

LockAttempt failed_with(std::error_code error) { return {LockAttempt::Outcome::Failed, -1, false, error}; }

// Whether the open folder has been removed; fails when its status cannot be read.
Expected<bool, std::error_code> folder_removed(int folder) {
  auto status = open_file_status(folder);
  if (!status) return unexpected(status.error());
  return status->link_count == 0;
}

// Whether the file at the lock file's name is the open file `held`; fails when the name's
// status cannot be read.
Expected<bool, std::error_code> still_named(int folder, const PathStatus& held) {
  auto named = entry_status(folder, OUTPUT_LOCK_FILE_NAME);
  if (!named) return unexpected(named.error());
  return named->kind != PathKind::Absent && named->identity == held.identity;
}

}  // namespace

LockAttempt try_lock_file(int folder) {
  for (int tries = 0; tries < MOVED_TRIES; ++tries) {
    // Made exclusively first, so the caller knows whether the file is of its own making; what
    // is there already is opened without following a link, and a pipe is not waited on.
    constexpr int FLAGS = O_RDWR | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC;
    int fd = ::openat(folder, OUTPUT_LOCK_FILE_NAME, FLAGS | O_CREAT | O_EXCL, 0666);
    const bool created = fd >= 0;
    if (fd < 0 && errno == EEXIST) fd = ::openat(folder, OUTPUT_LOCK_FILE_NAME, FLAGS);
    if (fd < 0) {
      if (errno == ENOENT) {
        // The folder itself is gone (the run that made it failed and removed it): no lock
        // will ever be had there, and the caller is told at once.
        auto removed = folder_removed(folder);
        if (!removed) return failed_with(removed.error());
        if (*removed) return failed_with(std::make_error_code(std::errc::no_such_file_or_directory));
        continue;  // its holder let go between the two opens
      }
      std::error_code failed = last_error();
      if (failed == std::errc::too_many_symbolic_link_levels) failed = OutputRefusal::SymbolicLink;
      return failed_with(failed);
    }
    // A lock file this attempt made goes again when the attempt fails: a failed run leaves
    // nothing, and a new project's folder that kept it would refuse the same command next.
    auto fail = [&](std::error_code error) {
      if (created) ::unlinkat(folder, OUTPUT_LOCK_FILE_NAME, 0);
      ::close(fd);
      return failed_with(error);
    };
    auto held = open_file_status(fd);
    if (!held) return fail(held.error());
    if (held->kind != PathKind::RegularFile) return fail(OutputRefusal::NotRegularFile);
    std::error_code failed = injected_lock_failure();
    if (!failed && ::flock(fd, LOCK_EX | LOCK_NB) != 0) failed = last_error();
    if (!failed) {
      auto named = still_named(folder, *held);
      if (!named) return fail(named.error());
      if (*named) return {LockAttempt::Outcome::Taken, fd, created, {}};
      ::close(fd);
      continue;
    }
    if (is_unsupported(failed)) return {LockAttempt::Outcome::Unsupported, fd, created, failed};
    if (failed == std::errc::operation_would_block || failed == std::errc::interrupted) {
      // Another run opened the file this attempt made and holds it now: it is that run's.
      ::close(fd);
      return {LockAttempt::Outcome::Busy, -1, false, failed};
    }
    return fail(failed);
  }
  return {LockAttempt::Outcome::Busy, -1, false, std::make_error_code(std::errc::operation_would_block)};
}

std::optional<BriefFolderLock> BriefFolderLock::try_take(int folder) {
  LockAttempt attempt = try_lock_file(folder);
  if (attempt.outcome == LockAttempt::Outcome::Taken) {
    const int copy = ::fcntl(folder, F_DUPFD_CLOEXEC, 0);
    if (copy >= 0) return BriefFolderLock(copy, attempt.fd);
    ::unlinkat(folder, OUTPUT_LOCK_FILE_NAME, 0);
    ::close(attempt.fd);
    return std::nullopt;
  }
  if (attempt.outcome == LockAttempt::Outcome::Unsupported) {
    if (attempt.created) ::unlinkat(folder, OUTPUT_LOCK_FILE_NAME, 0);
    ::close(attempt.fd);
  }
  return std::nullopt;
}

BriefFolderLock::BriefFolderLock(BriefFolderLock&& other) noexcept
    : folder_fd_(other.folder_fd_), lock_fd_(other.lock_fd_) {
  other.folder_fd_ = -1;
  other.lock_fd_ = -1;
}

BriefFolderLock::~BriefFolderLock() {
  if (lock_fd_ >= 0) {
    // Removed while still held, as a run that lets go does: whoever opens the name from now
    // on makes a new file.
    ::unlinkat(folder_fd_, OUTPUT_LOCK_FILE_NAME, 0);
    ::close(lock_fd_);
  }
  if (folder_fd_ >= 0) ::close(folder_fd_);
}

}  // namespace mivora
