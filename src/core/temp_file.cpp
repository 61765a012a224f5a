#include "core/temp_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>

#include "core/path_kind.h"

namespace mivora {

std::string with_path(std::string_view message, const std::filesystem::path& path) {
  std::string shown;
  for (char c : path.string()) {
    shown.push_back(c);
    if (c == '\\') shown.push_back('\\');
  }
  return std::string(message) + " at path \"" + shown + "\"";
}

Expected<TempFile, std::string> TempFile::create_in(const std::filesystem::path& folder) {
  std::string name = (folder / ".tmpXXXXXX").string();
  int fd = ::mkostemp(name.data(), O_CLOEXEC);
  if (fd >= 0) return TempFile(std::move(name), fd);
  // mkstemp tries name after name and ends with EEXIST only when every one was taken.
  if (errno == EEXIST) return unexpected(with_path("too many temporary files exist", folder));
  return unexpected(with_path(std::strerror(errno), name));
}

TempFile::TempFile(TempFile&& other) noexcept
    : name_(std::move(other.name_)), path_(std::move(other.path_)), fd_(other.fd_), named_(other.named_) {
  other.fd_ = -1;
  other.named_ = false;
}

TempFile::~TempFile() {
  if (fd_ >= 0) ::close(fd_);
  if (named_) {
    std::error_code ignored;
    std::filesystem::remove(name_, ignored);
  }
}

bool TempFile::unlink_name() {
  if (!named_) return true;
  // The descriptor's entry must lead to this very file before the name may go: without
  // /proc (or with another file system mounted there) the name is the only way back.
  const std::string through = "/proc/self/fd/" + std::to_string(fd_);
  auto mine = open_file_status(fd_);
  auto reached = path_status(through);
  if (!mine || !reached || reached->kind == PathKind::Absent || mine->identity != reached->identity) return false;
  if (::unlink(name_.c_str()) != 0) return false;
  named_ = false;
  path_ = through;
  return true;
}

Expected<Unit, std::string> TempFile::write_all(std::string_view bytes) {
  while (!bytes.empty()) {
    ssize_t n = ::write(fd_, bytes.data(), bytes.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      return unexpected(with_path(std::strerror(errno), name_));
    }
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
  return Unit{};
}

}  // namespace mivora
