#include "output/folder_lock.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <new>
#include <string>
#include <thread>
#include <utility>

#include "core/path_kind.h"
#include "output/folder_clearing.h"
#include "output/folder_reader.h"
#include "output/refusals.h"

namespace mivora {

namespace fs = std::filesystem;

namespace {

std::error_code last_error() { return {errno, std::system_category()}; }

constexpr std::chrono::milliseconds POLL{25};

}  // namespace

bool folder_went_away(const OutputError& error) {
  const std::error_code* cause = error.cause();
  return cause != nullptr && *cause == std::errc::no_such_file_or_directory;
}

Expected<FolderIdentity, std::error_code> folder_identity(const fs::path& folder) {
  auto status = path_status(folder.empty() ? fs::path(".") : folder);
  if (!status) return unexpected(status.error());
  if (status->kind == PathKind::Absent) return unexpected(std::make_error_code(std::errc::no_such_file_or_directory));
  return status->identity;
}

bool locks_before(const FolderIdentity& a, const FolderIdentity& b) {
  return std::pair(a.device, a.inode) < std::pair(b.device, b.inode);
}

std::string unguarded_folder_warning(const fs::path& folder) {
  return "WARNING: the file system of '" + folder.string() +
         "' has no advisory locks; runs of mivora-dedadiza in it are not guarded against each other";
}

OutputFolderLock::OutputFolderLock(fs::path shown, int folder_fd, int lock_fd, bool guarded, FolderIdentity identity)
    : shown_(std::move(shown)), folder_fd_(folder_fd), lock_fd_(lock_fd), guarded_(guarded), identity_(identity) {
  if (!guarded_) return;
  // The folder's temporary files are leftovers only when no run holds a folder above it:
  // such a run writes here too.
  const bool clears = !inside_another_runs_folder(folder_fd_);
  if (clears) remove_leftovers(folder_fd_, 1);
  note_held_folder(identity_, clears);
}

Expected<OutputFolderLock, OutputError> OutputFolderLock::acquire(const fs::path& folder,
                                                                  std::chrono::milliseconds wait) {
  const fs::path shown = folder.empty() ? fs::path(".") : folder;
  const fs::path lock_path = shown / OUTPUT_LOCK_FILE_NAME;
  const int folder_fd = ::open(shown.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (folder_fd < 0) return unexpected(OutputError::io(shown, last_error()));
  auto fail = [&](const fs::path& path, std::error_code error) {
    ::close(folder_fd);
    return unexpected(OutputError::io(path, error));
  };
  // The folder's identity tells the run's own locks apart; without it no lock is taken.
  auto folder_status = open_file_status(folder_fd);
  if (!folder_status) return fail(shown, folder_status.error());
  const FolderIdentity identity = folder_status->identity;

  // The lock had, held by an object: short of memory to make it, the lock file goes again
  // (removed while still held, as release() does) and the exception goes on.
  auto held = [&](int lock_fd, bool guarded) {
    try {
      return OutputFolderLock(shown, folder_fd, lock_fd, guarded, identity);
    } catch (const std::bad_alloc&) {
      ::unlinkat(folder_fd, OUTPUT_LOCK_FILE_NAME, 0);
      ::close(lock_fd);
      ::close(folder_fd);
      throw;
    }
  };

  const auto deadline = std::chrono::steady_clock::now() + wait;
  for (;;) {
    const LockAttempt attempt = try_lock_file(folder_fd);
    switch (attempt.outcome) {
      case LockAttempt::Outcome::Taken: return held(attempt.fd, true);
      case LockAttempt::Outcome::Unsupported:
        // A file system without advisory locks (some network and user-space ones): the run
        // goes ahead unguarded rather than not at all, and says so.
        return held(attempt.fd, false);
      case LockAttempt::Outcome::Failed:
        // A folder removed since it was opened is named itself.
        return fail(attempt.error == std::errc::no_such_file_or_directory ? shown : lock_path, attempt.error);
      case LockAttempt::Outcome::Busy: break;
    }
    if (std::chrono::steady_clock::now() >= deadline) return fail(shown, OutputRefusal::FolderInUse);
    std::this_thread::sleep_for(POLL);
  }
}

OutputFolderLock::OutputFolderLock(OutputFolderLock&& other) noexcept
    : shown_(std::move(other.shown_)),
      folder_fd_(other.folder_fd_),
      lock_fd_(other.lock_fd_),
      guarded_(other.guarded_),
      identity_(other.identity_) {
  other.folder_fd_ = -1;
  other.lock_fd_ = -1;
}

OutputFolderLock::~OutputFolderLock() { release(); }

Expected<bool, std::error_code> OutputFolderLock::folder_is_empty() const {
  if (folder_fd_ < 0) return false;
  alignas(8) char buffer[FolderReader::BUFFER_BYTES];
  FolderReader reader(folder_fd_, buffer);
  FolderReader::Entry entry;
  while (reader.next(entry)) {
    if (std::strcmp(entry.name, OUTPUT_LOCK_FILE_NAME) != 0) return false;
  }
  if (reader.failed()) return unexpected(reader.error());
  return true;
}

bool OutputFolderLock::remove_files() const noexcept {
  if (folder_fd_ < 0) return false;
  return remove_files_in(folder_fd_);
}

void OutputFolderLock::release() noexcept {
  if (lock_fd_ >= 0) {
    if (guarded_) note_let_go(identity_);
    // Removed while still held: a run that opens the name from now on makes a new file.
    ::unlinkat(folder_fd_, OUTPUT_LOCK_FILE_NAME, 0);
    ::close(lock_fd_);
    lock_fd_ = -1;
  }
  if (folder_fd_ >= 0) {
    ::close(folder_fd_);
    folder_fd_ = -1;
  }
}

}  // namespace mivora
