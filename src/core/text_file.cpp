#include "core/text_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <system_error>
#include <utility>

#include "core/path_kind.h"
#include "core/read_faults.h"

namespace mivora {

namespace {

std::string os_error_text(int error_number) { return std::generic_category().message(error_number); }

ReadError too_large(std::uint64_t max_bytes) {
  return ReadError{"larger than " + std::to_string(max_bytes) + " bytes", ReadError::Kind::TooLarge};
}

// Closes the descriptor on every path out of a read.
class FileDescriptor {
 public:
  explicit FileDescriptor(int fd) : fd_(fd) {}
  ~FileDescriptor() {
    if (fd_ >= 0) ::close(fd_);
  }
  FileDescriptor(FileDescriptor&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}
  FileDescriptor(const FileDescriptor&) = delete;
  FileDescriptor& operator=(const FileDescriptor&) = delete;
  FileDescriptor& operator=(FileDescriptor&&) = delete;
  int get() const { return fd_; }

 private:
  int fd_;
};

// What a read does with a file longer than its bound: refuse it, or take its head.
enum class BeyondBound { Refuse, Cut };

// The rest of an open file, `size` being its length as the system reports it (0 when it has
// none). More than `max_bytes` fails as TooLarge once one byte past it has been read; with
// Cut, the text read so far is the result instead.
Expected<std::string, ReadError> read_open_file(int fd, std::size_t size, std::uint64_t max_bytes, BeyondBound beyond) {
  // Read straight into the text, sized from the file's length: a payload of many megabytes
  // is copied once, not once into a buffer and again into the text.
  std::string text;
  // One byte more than expected: the read that finds the end then needs no regrowing.
  text.resize(size + 1);
  std::size_t filled = 0;
  for (;;) {
    if (filled == text.size()) text.resize(text.size() + 65536);  // the file grew, or has no size
    // Never more than one byte past the limit, however much the file holds.
    std::size_t room = text.size() - filled;
    if (filled + room > max_bytes) room = static_cast<std::size_t>(max_bytes - filled) + 1;
    const ssize_t n = ::read(fd, text.data() + filled, room);
    if (n == 0) break;
    if (n < 0) {
      if (errno == EINTR) continue;
      return unexpected(ReadError{os_error_text(errno)});
    }
    filled += static_cast<std::size_t>(n);
    if (filled > max_bytes) {
      if (beyond == BeyondBound::Refuse) return unexpected(too_large(max_bytes));
      filled = static_cast<std::size_t>(max_bytes);
      break;
    }
  }
  text.resize(filled);
  return text;
}

// Opens the file for reading when it is a regular file; its length goes to `size`.
Expected<FileDescriptor, ReadError> open_regular_file(const std::filesystem::path& path, std::uint64_t& size) {
  // Non-blocking, so that opening a FIFO does not wait for a writer; reads of a regular file
  // are not affected by it.
  const std::error_code injected = injected_look_failure(FileLook::Read, path);
  FileDescriptor fd(injected ? -1 : ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY));
  if (fd.get() < 0) {
    const int error = injected ? injected.value() : errno;
    const auto kind = error == ENOENT || error == ENOTDIR ? ReadError::Kind::NotFound : ReadError::Kind::System;
    return unexpected(ReadError{os_error_text(error), kind});
  }
  auto status = open_file_status(fd.get());
  if (!status) return unexpected(ReadError{os_error_text(status.error().value())});
  if (status->kind == PathKind::Folder) return unexpected(ReadError{os_error_text(EISDIR), ReadError::Kind::Folder});
  if (status->kind != PathKind::RegularFile) {
    return unexpected(ReadError{"not a regular file", ReadError::Kind::NotRegularFile});
  }
  size = static_cast<std::uint64_t>(status->size > 0 ? status->size : 0);
  return fd;
}

Expected<std::string, ReadError> read_regular(const std::filesystem::path& path, std::uint64_t max_bytes,
                                              BeyondBound beyond) {
  std::uint64_t size = 0;
  auto fd = open_regular_file(path, size);
  if (!fd) return unexpected(std::move(fd).error());
  if (size > max_bytes) {
    if (beyond == BeyondBound::Refuse) return unexpected(too_large(max_bytes));
    size = max_bytes;
  }
  return read_open_file(fd->get(), static_cast<std::size_t>(size), max_bytes, beyond);
}

}  // namespace

Expected<std::string, ReadError> read_regular_file(const std::filesystem::path& path, std::uint64_t max_bytes) {
  return read_regular(path, max_bytes, BeyondBound::Refuse);
}

Expected<std::string, ReadError> read_regular_utf8_file(const std::filesystem::path& path, std::uint64_t max_bytes) {
  auto text = read_regular(path, max_bytes, BeyondBound::Refuse);
  if (text && !is_valid_utf8(*text)) {
    return unexpected(ReadError{"stream did not contain valid UTF-8", ReadError::Kind::NotUtf8});
  }
  return text;
}

Expected<std::string, ReadError> read_regular_file_head(const std::filesystem::path& path, std::uint64_t max_bytes) {
  return read_regular(path, max_bytes, BeyondBound::Cut);
}

bool is_valid_utf8(std::string_view text) {
  const auto* p = reinterpret_cast<const unsigned char*>(text.data());
  const auto* end = p + text.size();
  while (p < end) {
    // Payloads are mostly ASCII: thirty-two, then eight bytes at a time while none has its
    // high bit set.
    if (end - p >= 32) {
      std::uint64_t words[4];
      std::memcpy(words, p, 32);
      if (((words[0] | words[1] | words[2] | words[3]) & 0x8080808080808080ULL) == 0) {
        p += 32;
        continue;
      }
    }
    if (end - p >= 8) {
      std::uint64_t word;
      std::memcpy(&word, p, 8);
      if ((word & 0x8080808080808080ULL) == 0) {
        p += 8;
        continue;
      }
    }
    const unsigned char c = *p;
    if (c < 0x80) {
      ++p;
      continue;
    }
    auto cont = [&](std::ptrdiff_t i) { return end - p > i && (p[i] & 0xC0) == 0x80; };
    if (c >= 0xC2 && c <= 0xDF) {
      if (!cont(1)) return false;
      p += 2;
    } else if (c >= 0xE0 && c <= 0xEF) {
      if (!cont(1) || !cont(2)) return false;
      if (c == 0xE0 && p[1] < 0xA0) return false;
      if (c == 0xED && p[1] > 0x9F) return false;
      p += 3;
    } else if (c >= 0xF0 && c <= 0xF4) {
      if (!cont(1) || !cont(2) || !cont(3)) return false;
      if (c == 0xF0 && p[1] < 0x90) return false;
      if (c == 0xF4 && p[1] > 0x8F) return false;
      p += 4;
    } else {
      return false;
    }
  }
  return true;
}

std::string_view without_split_utf8_tail(std::string_view bytes) {
  // A sequence is at most four bytes: its lead byte is among the last four.
  const std::size_t lowest = bytes.size() > 4 ? bytes.size() - 4 : 0;
  for (std::size_t i = bytes.size(); i > lowest; --i) {
    const auto c = static_cast<unsigned char>(bytes[i - 1]);
    if ((c & 0xC0) == 0x80) continue;  // a continuation byte: look further back
    const std::size_t length = c < 0x80             ? 1
                               : (c & 0xE0) == 0xC0 ? 2
                               : (c & 0xF0) == 0xE0 ? 3
                               : (c & 0xF8) == 0xF0 ? 4
                                                    : 0;
    const std::size_t left = bytes.size() - (i - 1);
    return length > left ? bytes.substr(0, i - 1) : bytes;
  }
  return bytes;
}

}  // namespace mivora
