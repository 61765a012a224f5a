#include "cli/temp_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <random>

namespace mivora::cli {
namespace {

constexpr std::string_view NAME_CHARACTERS = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
constexpr int MAX_TRIES = 65536;

std::string random_name(std::mt19937_64& random) {
  std::uniform_int_distribution<std::size_t> pick(0, NAME_CHARACTERS.size() - 1);
  std::string name = ".tmp";
  for (int i = 0; i < 6; ++i) name.push_back(NAME_CHARACTERS[pick(random)]);
  return name;
}

}  // namespace

std::string with_path(std::string_view message, const std::filesystem::path& path) {
  std::string shown;
  for (char c : path.string()) {
    shown.push_back(c);
    if (c == '\\') shown.push_back('\\');
  }
  return std::string(message) + " at path \"" + shown + "\"";
}

Expected<TempFile, std::string> TempFile::create_in(const std::filesystem::path& folder) {
  static std::mt19937_64 random{std::random_device{}()};
  for (int attempt = 0; attempt < MAX_TRIES; ++attempt) {
    std::filesystem::path candidate = folder / random_name(random);
    int fd = ::open(candidate.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd >= 0) return TempFile(std::move(candidate), fd);
    if (errno != EEXIST) return unexpected(with_path(std::strerror(errno), candidate));
  }
  return unexpected(with_path("too many temporary files exist", folder));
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

}  // namespace mivora::cli
