#pragma once

// Files and folders for tests: whole-file reads and writes, unique temporary file names and
// a temporary folder that cleans up after itself.

#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <stdexcept>
#include <string>
#include <string_view>

namespace mivora::test_support {

// The whole file as bytes; empty when it cannot be read.
inline std::string read_file(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// Replaces the file with `text` (an empty file without it), creating its folders first.
inline void write_file(const std::filesystem::path& path, std::string_view text = "") {
  if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path());
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << text;
}

// Every regular file under `root` (links followed) by its path relative to `root`, "/"
// separated, with its bytes: a whole tree to compare before and after a command.
inline std::map<std::string, std::string> file_tree(const std::filesystem::path& root) {
  std::map<std::string, std::string> files;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) {
    if (entry.is_regular_file())
      files[entry.path().lexically_relative(root).generic_string()] = read_file(entry.path());
  }
  return files;
}

// Everything under `root`, links not followed, by its path relative to `root` ("/"
// separated): a file as its bytes, a folder as "<folder>", a link as "-> " and where it points,
// anything else as "<special>". Comparing two of them shows any change at all: a file
// written, a folder made or left behind, a link replaced.
inline std::map<std::string, std::string> entry_tree(const std::filesystem::path& root) {
  std::map<std::string, std::string> entries;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) {
    const std::string name = entry.path().lexically_relative(root).generic_string();
    if (entry.is_symlink()) {
      entries[name] = "-> " + std::filesystem::read_symlink(entry.path()).string();
    } else if (entry.is_directory()) {
      entries[name] = "<folder>";
    } else if (entry.is_regular_file()) {
      entries[name] = read_file(entry.path());
    } else {
      entries[name] = "<special>";
    }
  }
  return entries;
}

// A path in the system's temporary folder that no other call of this process (nor another
// test process, thanks to the process id) hands out: <stem>-<pid>-<n><ext>.
inline std::filesystem::path temp_path(std::string_view stem, std::string_view ext = "") {
  static std::atomic<int> counter{0};
  return std::filesystem::temp_directory_path() /
         (std::string(stem) + "-" + std::to_string(::getpid()) + "-" + std::to_string(counter++) + std::string(ext));
}

// A fresh folder under the system's temporary folder, removed with everything in it.
class TempDir {
 public:
  explicit TempDir(std::string_view prefix = "md-test") {
    std::string pattern = (std::filesystem::temp_directory_path() / (std::string(prefix) + "-XXXXXX")).string();
    if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
    path_ = pattern;
  }
  ~TempDir() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const std::filesystem::path& path() const { return path_; }

  // Writes a file (creating its folders) relative to the folder; returns its full path.
  std::filesystem::path write(const std::filesystem::path& relative, std::string_view content) const {
    std::filesystem::path full = path_ / relative;
    write_file(full, content);
    return full;
  }

 private:
  std::filesystem::path path_;
};

}  // namespace mivora::test_support
