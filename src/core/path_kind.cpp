/*
 * Turns a stat result into a PathStatus and keeps one rule about absence. Looks by path count
 * ENOENT and ENOTDIR as nothing there, while a look inside an open folder counts only ENOENT.
 * path_status asks the test hook first, then calls stat or lstat by `links`, and path_kind keeps
 * only its kind. entry_status and open_file_status use fstatat and fstat. All four paths share
 * status_from, so their fields are filled the same way.
 */
#include "core/path_kind.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <cerrno>

#include "core/read_faults.h"

namespace mivora {

namespace {

PathStatus status_from(const struct stat& info) {
  PathStatus status;
  status.kind = S_ISREG(info.st_mode)   ? PathKind::RegularFile
                : S_ISDIR(info.st_mode) ? PathKind::Folder
                : S_ISLNK(info.st_mode) ? PathKind::Link
                                        : PathKind::Other;
  status.identity = {info.st_dev, info.st_ino};
  // The mask keeps the permission, setuid, setgid and sticky bits and drops the file-type bits of
  // st_mode.
  status.permissions = info.st_mode & 07777;
  status.link_count = info.st_nlink;
  status.size = info.st_size;
  return status;
}

}  // namespace

Expected<PathStatus, std::error_code> path_status(const std::filesystem::path& path, Links links) {
  // A nonzero injected error skips the real look and is judged like an errno below, so an injected
  // ENOENT reads as absent.
  int error = injected_look_failure(FileLook::Status, path).value();
  struct stat info {};
  if (error == 0) {
    const int looked = links == Links::Followed ? ::stat(path.c_str(), &info) : ::lstat(path.c_str(), &info);
    if (looked != 0) error = errno;
  }
  // Absence is a success with a default PathStatus: kind Absent, all-zero identity and size.
  if (error == ENOENT || error == ENOTDIR) return PathStatus{};
  if (error != 0) return unexpected(std::error_code(error, std::generic_category()));
  return status_from(info);
}

Expected<PathKind, std::error_code> path_kind(const std::filesystem::path& path, Links links) {
  auto status = path_status(path, links);
  if (!status) return unexpected(status.error());
  return status->kind;
}

Expected<PathStatus, std::error_code> entry_status(int folder, const char* name) {
  struct stat info {};
  // AT_SYMLINK_NOFOLLOW makes a link inside the folder report as Link, never as what it leads to.
  if (::fstatat(folder, name, &info, AT_SYMLINK_NOFOLLOW) != 0) {
    // Inside a folder held open, a file on the way cannot stand: only ENOENT says "absent".
    if (errno == ENOENT) return PathStatus{};
    return unexpected(std::error_code(errno, std::system_category()));
  }
  return status_from(info);
}

Expected<PathStatus, std::error_code> open_file_status(int fd) {
  struct stat info {};
  if (::fstat(fd, &info) != 0) return unexpected(std::error_code(errno, std::system_category()));
  return status_from(info);
}

}  // namespace mivora
