#pragma once

// A named temporary file that exists only as long as its owner: created exclusively under a
// random name, removed by the destructor on every way out (a failed removal is ignored).
// `init` stages its starter payload in one, so the normal payload loader can read it by path.
//
// A destructor does not run when the process is killed, so the owner can take the name away
// at once (unlink_name) and go on reading the open file through the descriptor's path: the
// folder then never holds the file for longer than the creation itself, whatever ends the
// process.

#include <filesystem>
#include <string>
#include <string_view>

#include "core/expected.h"

namespace mivora {

class TempFile {
 public:
  // ".tmp" and six random letters or digits in `folder` (a relative folder is taken from the
  // current folder), made by mkstemp and opened for reading and writing. Taken names are
  // skipped until the system gives up. The error is the message to report: the system's text
  // (or "too many temporary files exist") followed by ` at path "..."` with the file (or,
  // for the latter, the folder).
  static Expected<TempFile, std::string> create_in(const std::filesystem::path& folder);

  TempFile(TempFile&& other) noexcept;
  TempFile& operator=(TempFile&&) = delete;
  TempFile(const TempFile&) = delete;
  TempFile& operator=(const TempFile&) = delete;
  ~TempFile();

  // Removes the file's name from its folder, keeping the file open; path() then leads to it
  // through /proc/self/fd, for as long as this object lives. False, with the name kept (and
  // removed by the destructor as before), where that path does not reach this file.
  bool unlink_name();

  // Writes all of `bytes`; the error is worded as for create_in, naming the file's name.
  Expected<Unit, std::string> write_all(std::string_view bytes);

  // A path that opens the file: its name, or after unlink_name its descriptor's entry.
  const std::filesystem::path& path() const { return path_; }

 private:
  TempFile(std::filesystem::path path, int fd) : name_(path), path_(std::move(path)), fd_(fd) {}

  std::filesystem::path name_;  // as created; what messages show
  std::filesystem::path path_;
  int fd_ = -1;
  bool named_ = true;  // the name is still in the folder
};

// ` at path "{path}"` appended to the message, each backslash of the path doubled.
std::string with_path(std::string_view message, const std::filesystem::path& path);

}  // namespace mivora
