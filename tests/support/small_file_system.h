#pragma once

// A file system of its own for a test that fills the disk: a tmpfs of a given size mounted at
// a fresh folder for the length of the object. Mounting needs privileges; a test checks
// mounted() and skips where it may not mount.

#include <gtest/gtest.h>
#include <sys/mount.h>
#include <sys/statvfs.h>

#include <cstddef>
#include <filesystem>
#include <map>
#include <string>

#include "files.h"

namespace mivora::test_support {

class SmallFileSystem {
 public:
  explicit SmallFileSystem(std::size_t bytes) : root_(dir_.path() / "fs") {
    std::filesystem::create_directories(root_);
    const std::string options = "size=" + std::to_string(bytes);
    mounted_ = ::mount("tmpfs", root_.c_str(), "tmpfs", 0, options.c_str()) == 0;
  }
  ~SmallFileSystem() {
    if (mounted_) ::umount2(root_.c_str(), MNT_DETACH);
  }
  SmallFileSystem(const SmallFileSystem&) = delete;
  SmallFileSystem& operator=(const SmallFileSystem&) = delete;

  bool mounted() const { return mounted_; }
  const std::filesystem::path& root() const { return root_; }

  // Fills the file system up to `left` bytes of free space (a file "filler" at its root).
  void leave_free(std::size_t left) {
    std::filesystem::remove(root_ / "filler");
    struct statvfs info {};
    ASSERT_EQ(::statvfs(root_.c_str(), &info), 0);
    const std::size_t free_bytes = static_cast<std::size_t>(info.f_bavail) * info.f_frsize;
    write_file(root_ / "filler", std::string(free_bytes > left ? free_bytes - left : 0, '\0'));
  }
  void make_room() { std::filesystem::remove(root_ / "filler"); }

  // Everything on the file system but the filler.
  std::map<std::string, std::string> project() const {
    auto entries = entry_tree(root_);
    entries.erase("filler");
    return entries;
  }

 private:
  TempDir dir_;
  std::filesystem::path root_;
  bool mounted_ = false;
};

}  // namespace mivora::test_support
