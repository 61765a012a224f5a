/*
 * Tests a folder compiled into the program, exposed through generated headers, against the same
 * folder on disk. The tree's entries, lookups and file bytes must match the source folder exactly,
 * and each file's bytes are followed by a zero. load_embedded_text gives text only for files. A
 * tree whose source folder was missing is empty. copy_embedded_dir writes files before subfolders
 * under a path prefix, stopping at the first error.
 */
#include "output/embedded_folder.h"

#include <gtest/gtest.h>

#include "../support/files.h"
#include "embedded/test_output_fixture.h"
#include "embedded/test_output_missing.h"
#include "output/embedded_copy.h"

namespace mivora {

using test_support::read_file;
using test_support::TempDir;
namespace fs = std::filesystem;

namespace {

// The folder on disk that the embedded tree is compared against.
const fs::path FIXTURE = fs::path(MD_TEST_DATA_DIR) / "fixture_tree";

// Collects each entry's path relative to the root, not its bare name.
std::vector<std::string> names(const EmbeddedFolder& f) {
  std::vector<std::string> out;
  for (const EmbeddedEntry& e : f.entries()) out.emplace_back(e.path());
  return out;
}

}  // namespace

TEST(EmbeddedFolder, TreeMirrorsTheSourceFolderInByteOrder) {
  const EmbeddedFolder& root = embedded::test_output_fixture();
  EXPECT_EQ(root.path(), "");
  // Entries are sorted by raw bytes, so "B.txt" comes before "a.txt" ('B' is 0x42, 'a' is 0x61),
  // with folders sorted among the files.
  EXPECT_EQ(names(root), (std::vector<std::string>{"B.txt", "a.txt", "css", "z.bin"}));

  const EmbeddedFolder* css = root.find_folder("css");
  ASSERT_NE(css, nullptr);
  EXPECT_EQ(css->path(), "css");
  // Paths inside a subfolder carry the folder prefix, while name() gives only the last part.
  EXPECT_EQ(names(*css), (std::vector<std::string>{"css/empty.txt", "css/site.css", "css/sub"}));
  EXPECT_EQ(css->entries()[1].name(), "site.css");

  EXPECT_EQ(root.find("css/sub/deep.txt")->path(), "css/sub/deep.txt");
  // Lookup treats backslashes as separators and skips "." and empty parts, so both spellings find
  // the same entry.
  EXPECT_EQ(root.find("css\\sub\\deep.txt"), root.find("./css//sub/deep.txt"));
  EXPECT_EQ(root.find("css/missing"), nullptr);
  // A file can't be descended into, and an empty path finds nothing rather than the root.
  // file_bytes on a folder gives nullopt.
  EXPECT_EQ(root.find("a.txt/x"), nullptr);
  EXPECT_EQ(root.find(""), nullptr);
  EXPECT_EQ(root.find_folder("a.txt"), nullptr);
  EXPECT_EQ(root.file_bytes("css"), std::nullopt);
}

TEST(EmbeddedFolder, EveryFileRoundTripsByteForByte) {
  const EmbeddedFolder& root = embedded::test_output_fixture();
  std::vector<std::string_view> paths = root.file_paths();
  // file_paths is recursive: six files across all levels.
  EXPECT_EQ(paths.size(), 6u);
  for (std::string_view p : paths) {
    SCOPED_TRACE(p);
    EXPECT_EQ(*root.file_bytes(p), read_file(FIXTURE / p));
  }
  std::string_view bin = *root.file_bytes("z.bin");
  EXPECT_EQ(bin.size(), 256u * 8 + 7);
  EXPECT_EQ(bin[0], '\0');
  // An empty file gives an empty view, not nullopt.
  EXPECT_EQ(root.file_bytes("css/empty.txt"), std::string_view());
  // The bytes are followed by a zero, so they can be handed on as a C string.
  EXPECT_EQ(root.file_bytes("a.txt")->data()[root.file_bytes("a.txt")->size()], '\0');
}

TEST(EmbeddedFolder, LoaderGivesTextOrNothing) {
  const EmbeddedFolder& root = embedded::test_output_fixture();
  EXPECT_EQ(load_embedded_text(root, "a.txt"), "hello {{ name }}\n");
  // A missing name and a folder name both give nullopt.
  EXPECT_EQ(load_embedded_text(root, "nope.j2"), std::nullopt);
  EXPECT_EQ(load_embedded_text(root, "css"), std::nullopt);
}

TEST(EmbeddedFolder, MissingSourceFolderGivesAnEmptyTree) {
  const EmbeddedFolder& empty = embedded::test_output_missing();
  EXPECT_TRUE(empty.entries().empty());
  TempDir tmp;
  // Copying an empty tree succeeds with no paths and creates nothing, not even the destination
  // folder.
  auto copied = copy_embedded_dir(empty, tmp.path() / "out", "assets");
  ASSERT_TRUE(copied.has_value());
  EXPECT_TRUE(copied->empty());
  EXPECT_FALSE(fs::exists(tmp.path() / "out"));
}

TEST(CopyEmbeddedDir, FilesFirstThenFoldersUnderThePrefix) {
  const EmbeddedFolder& root = embedded::test_output_fixture();
  TempDir tmp;
  // The returned list holds each written path, relative to the destination and starting with the
  // prefix. Files of a folder come before its subfolders, which are handled recursively.
  // embedded_copy_paths must give the same list without writing.
  auto copied = copy_embedded_dir(root, tmp.path(), "assets");
  ASSERT_TRUE(copied.has_value()) << copied.error().message();
  const std::vector<std::string> expected = {"assets/B.txt",         "assets/a.txt",        "assets/z.bin",
                                             "assets/css/empty.txt", "assets/css/site.css", "assets/css/sub/deep.txt"};
  EXPECT_EQ(*copied, expected);
  EXPECT_EQ(embedded_copy_paths(root, "assets"), expected);
  for (const std::string& p : expected) {
    SCOPED_TRACE(p);
    EXPECT_EQ(read_file(tmp.path() / p), read_file(FIXTURE / p.substr(std::string("assets/").size())));
  }
}

TEST(CopyEmbeddedDir, SubFolderPathsAreRelativeToIt) {
  const EmbeddedFolder& css = *embedded::test_output_fixture().find_folder("css");
  TempDir tmp;
  // With an empty prefix, the paths are relative to the copied folder, with no leading slash.
  auto copied = copy_embedded_dir(css, tmp.path(), "");
  ASSERT_TRUE(copied.has_value());
  EXPECT_EQ(*copied, (std::vector<std::string>{"empty.txt", "site.css", "sub/deep.txt"}));
  EXPECT_EQ(read_file(tmp.path() / "sub" / "deep.txt"), "deep\n");
}

TEST(CopyEmbeddedDir, FirstFailureIsReturned) {
  const EmbeddedFolder& root = embedded::test_output_fixture();
  TempDir tmp;
  // A file sits where the prefix folder must go, so the copy stops there and returns the operating
  // system's error for that path.
  test_support::write_file(tmp.path() / "assets", "a file where a folder must go");
  auto copied = copy_embedded_dir(root, tmp.path(), "assets");
  ASSERT_FALSE(copied.has_value());
  EXPECT_EQ(copied.error().message(), "I/O error at '" + (tmp.path() / "assets").string() + "': Not a directory");
}

}  // namespace mivora
