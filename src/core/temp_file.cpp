#include "core/temp_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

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

TempFile::TempFile(TempFile&& other) noexcept : path_(std::move(other.path_)), fd_(other.fd_) {
  other.fd_ = -1;
  other.path_.clear();
}

TempFile::~TempFile() {
  if (fd_ >= 0) ::close(fd_);
  if (!path_.empty()) {
    std::error_code ignored;
    std::filesystem::remove(path_, ignored);
  }
}

Expected<Unit, std::string> TempFile::write_all(std::string_view bytes) {
  while (!bytes.empty()) {
    ssize_t n = ::write(fd_, bytes.data(), bytes.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      return unexpected(with_path(std::strerror(errno), path_));
    }
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
  return Unit{};
}

}  // namespace mivora
