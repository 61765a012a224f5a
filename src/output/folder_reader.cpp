/*
 * Walks an open folder's entries by calling getdents64 into the caller's buffer and stepping
 * through the packed records by their stored lengths, so nothing is allocated. The constructor
 * rewinds the shared read position first; next() refills the buffer whenever its records are used
 * up and skips "." and "..".
 */
#include "output/folder_reader.h"

#include <dirent.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>
#include <cstring>

namespace mivora {

namespace {

// The fields of a getdents64 record (struct dirent64), read by offset: a record is aligned
// for them only as far as the caller's buffer is.
constexpr std::size_t RECLEN_AT = offsetof(struct dirent64, d_reclen);
constexpr std::size_t NAME_AT = offsetof(struct dirent64, d_name);

bool is_dot_or_dot_dot(const char* name) {
  return name[0] == '.' && (name[1] == '\0' || (name[1] == '.' && name[2] == '\0'));
}

}  // namespace

FolderReader::FolderReader(int folder, std::span<char> buffer) noexcept : folder_(folder), buffer_(buffer) {
  constexpr std::size_t SMALLEST = 1024;  // more than the longest record
  if (buffer_.size() < SMALLEST) {
    failed_ = true;
    error_ = std::make_error_code(std::errc::no_buffer_space);
  } else if (::lseek(folder_, 0, SEEK_SET) != 0) {
    failed_ = true;
    error_ = std::error_code(errno, std::system_category());
  }
}

bool FolderReader::next(Entry& entry) noexcept {
  while (!failed_ && !ended_) {
    if (at_ >= filled_) {
      const ssize_t read = ::getdents64(folder_, buffer_.data(), buffer_.size());
      if (read < 0) {
        // An interrupted read is retried, not reported.
        if (errno == EINTR) continue;
        failed_ = true;
        error_ = std::error_code(errno, std::system_category());
        return false;
      }
      // Zero bytes read means the folder has no more entries.
      if (read == 0) {
        ended_ = true;
        return false;
      }
      filled_ = static_cast<std::size_t>(read);
      at_ = 0;
    }
    const char* record = buffer_.data() + at_;
    unsigned short length = 0;
    std::memcpy(&length, record + RECLEN_AT, sizeof length);
    // A zero length would loop forever on one record, and one running past the bytes read would
    // read beyond them; both end the listing as an I/O error.
    if (length == 0 || at_ + length > filled_) {
      failed_ = true;
      error_ = std::make_error_code(std::errc::io_error);
      return false;
    }
    at_ += length;
    const char* name = record + NAME_AT;
    if (is_dot_or_dot_dot(name)) continue;
    entry = {name};
    return true;
  }
  return false;
}

}  // namespace mivora
