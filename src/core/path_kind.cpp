#include "core/path_kind.h"

#include <sys/stat.h>

#include <cerrno>

#include "core/read_faults.h"

namespace mivora {

Expected<PathKind, std::error_code> path_kind(const std::filesystem::path& path) {
  int error = injected_look_failure(FileLook::Status, path).value();
  struct stat info {};
  if (error == 0 && ::stat(path.c_str(), &info) != 0) error = errno;
  if (error == ENOENT || error == ENOTDIR) return PathKind::Absent;
  if (error != 0) return unexpected(std::error_code(error, std::generic_category()));
  if (S_ISREG(info.st_mode)) return PathKind::RegularFile;
  if (S_ISDIR(info.st_mode)) return PathKind::Folder;
  return PathKind::Other;
}

}  // namespace mivora
