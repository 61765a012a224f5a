#include "output/file_io.h"

#include <fcntl.h>
#include <unistd.h>
#include <cerrno>

namespace mivora {

namespace {

std::error_code last_error() { return std::error_code(errno, std::system_category()); }

std::error_code write_bytes(const std::filesystem::path& target, std::string_view bytes, int flags) {
  int fd = ::open(target.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC | flags, 0666);
  if (fd < 0) return last_error();
  const char* data = bytes.data();
  std::size_t left = bytes.size();
  while (left > 0) {
    ssize_t n = ::write(fd, data, left);
    if (n < 0) {
      if (errno == EINTR) continue;
      std::error_code ec = last_error();
      ::close(fd);
      return ec;
    }
    data += n;
    left -= static_cast<std::size_t>(n);
  }
  if (::close(fd) != 0) return last_error();
  return {};
}

}  // namespace

std::error_code write_whole_file(const std::filesystem::path& target, std::string_view bytes) {
  return write_bytes(target, bytes, O_TRUNC);
}

}  // namespace mivora
