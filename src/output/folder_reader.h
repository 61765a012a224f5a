#pragma once

// The entries of an open folder, read into memory the caller holds.
//
// A run that fails takes back what it made, and it may be failing because memory ran out: the
// way back cannot count on the heap then. opendir() asks malloc for its buffer and a list of
// names would too, so the entries are read here with getdents64 into the caller's buffer (one
// on the stack does) and each name is handed out where it lies, ready for the *at() calls.
// Nothing here allocates or throws.

#include <cstddef>
#include <span>
#include <system_error>

namespace mivora {

class FolderReader {
 public:
  // Room for a few dozen entries per read: a buffer of this size on the stack is enough.
  static constexpr std::size_t BUFFER_BYTES = 4096;

  // Reads the open folder `folder` from its first entry on, `buffer` (at least 1 KiB, aligned
  // for 8 bytes) at a time. The read position is the folder's, shared with every copy of the
  // descriptor.
  FolderReader(int folder, std::span<char> buffer) noexcept;

  struct Entry {
    const char* name = nullptr;  // NUL-terminated; valid until the next call of next()
  };

  // The next entry but "." and ".."; false at the end or when the folder cannot be read
  // (failed() tells which). Entries removed meanwhile may or may not be seen.
  bool next(Entry& entry) noexcept;
  bool failed() const { return failed_; }
  // Why, when failed(): the system's error.
  std::error_code error() const { return error_; }

 private:
  int folder_;
  std::span<char> buffer_;
  std::size_t filled_ = 0;
  std::size_t at_ = 0;
  bool failed_ = false;
  std::error_code error_;
  bool ended_ = false;
};

}  // namespace mivora
