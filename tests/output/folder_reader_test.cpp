#include "output/folder_reader.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <set>
#include <string>

#include "../support/files.h"
#include "output/folder_clearing.h"
#include "output/lock_file.h"

namespace mivora {
namespace {

namespace fs = std::filesystem;
using test_support::read_file;
using test_support::TempDir;
using test_support::write_file;

class OpenFolder {
 public:
  explicit OpenFolder(const fs::path& path) : fd_(::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)) {}
  ~OpenFolder() { ::close(fd_); }
  int fd() const { return fd_; }

 private:
  int fd_;
};

std::set<std::string> read_all(int folder) {
  alignas(8) char buffer[FolderReader::BUFFER_BYTES];
  FolderReader reader(folder, buffer);
  std::set<std::string> names;
  FolderReader::Entry entry;
  while (reader.next(entry)) EXPECT_TRUE(names.insert(entry.name).second) << entry.name << " twice";
  EXPECT_FALSE(reader.failed());
  return names;
}

// Far more entries than one buffer holds, each seen once, "." and ".." never; read again
// from the first.
TEST(FolderReader, SeesEveryEntryOnceAcrossManyReads) {
  TempDir dir;
  std::set<std::string> made;
  for (int i = 0; i < 300; ++i) {
    const std::string name = std::to_string(i) + std::string(120, 'n');
    write_file(dir.path() / name);
    made.insert(name);
  }
  fs::create_directory(dir.path() / "sub");
  made.insert("sub");
  OpenFolder folder(dir.path());
  EXPECT_EQ(read_all(folder.fd()), made);
  EXPECT_EQ(read_all(folder.fd()), made);
}

// A failed run's own folder is cleared of its files; the folders stay for the run to remove
// those it made, the lock file for the lock's holder, and a link goes without what it
// points to.
TEST(FolderClearing, RemovesEverythingButFoldersAndTheLockFile) {
  TempDir dir;
  const fs::path out = dir.path() / "out";
  for (int i = 0; i < 200; ++i) write_file(out / (".mivora-dedadiza-" + std::to_string(i) + std::string(100, 't')));
  write_file(out / "index.html", "page");
  write_file(out / "sub/kept.js", "below");
  write_file(out / OUTPUT_LOCK_FILE_NAME);
  write_file(dir.path() / "elsewhere.txt", "not the run's");
  fs::create_symlink(dir.path() / "elsewhere.txt", out / "link");

  OpenFolder folder(out);
  EXPECT_TRUE(remove_files_in(folder.fd()));
  EXPECT_EQ(read_all(folder.fd()), (std::set<std::string>{"sub", OUTPUT_LOCK_FILE_NAME}));
  EXPECT_EQ(read_file(out / "sub/kept.js"), "below");
  EXPECT_EQ(read_file(dir.path() / "elsewhere.txt"), "not the run's");
}

}  // namespace
}  // namespace mivora
