/*
 * Tests archive naming and archive_existing_file, which renames an existing file to its name plus
 * ".archive." and a number. The number chosen is the smallest one whose name is not taken by any
 * entry, file or folder. The cases cover reuse of freed numbers, numbers past 999, backslash
 * separators, having nothing to archive, and the path check that runs before anything is looked
 * up.
 */
#include "output/archive.h"

#include <gtest/gtest.h>

#include "../support/files.h"

namespace mivora {

using test_support::read_file;
using test_support::TempDir;
using test_support::write_file;
namespace fs = std::filesystem;

namespace {

// Fails the test with the error text if archiving errors. Otherwise it returns the archive's
// relative path, or nullopt when there was no file to archive.
std::optional<std::string> archive_ok(const fs::path& base, std::string_view rel) {
  auto r = archive_existing_file(base, rel);
  EXPECT_TRUE(r.has_value()) << r.error().message();
  return r.has_value() ? *r : std::nullopt;
}

}  // namespace

// Numbers are padded to at least three digits; wider numbers are written in full.
TEST(ArchiveName, AtLeastThreeDigits) {
  EXPECT_EQ(archive_name("index.html", 0), "index.html.archive.000");
  EXPECT_EQ(archive_name("index.html", 7), "index.html.archive.007");
  EXPECT_EQ(archive_name("index.html", 999), "index.html.archive.999");
  EXPECT_EQ(archive_name("index.html", 1000), "index.html.archive.1000");
}

TEST(ArchiveExistingFile, SmallestFreeNumberIsTaken) {
  TempDir tmp;
  const auto& base = tmp.path();

  write_file(base / "index.html", "first");
  // After archiving, the original name is free again, and the archive holds the old bytes.
  EXPECT_EQ(archive_ok(base, "index.html"), "index.html.archive.000");
  EXPECT_FALSE(fs::exists(base / "index.html"));
  EXPECT_EQ(read_file(base / "index.html.archive.000"), "first");

  write_file(base / "index.html", "second");
  EXPECT_EQ(archive_ok(base, "index.html"), "index.html.archive.001");

  // A freed number is taken again.
  fs::remove(base / "index.html.archive.000");
  write_file(base / "index.html", "third");
  EXPECT_EQ(archive_ok(base, "index.html"), "index.html.archive.000");
  EXPECT_EQ(read_file(base / "index.html.archive.000"), "third");

  // A folder of the candidate's name counts as taken.
  fs::create_directories(base / "index.html.archive.002");
  write_file(base / "index.html", "fourth");
  EXPECT_EQ(archive_ok(base, "index.html"), "index.html.archive.003");
}

TEST(ArchiveExistingFile, ReportsForwardSlashesAndStaysInItsFolder) {
  TempDir tmp;
  write_file(tmp.path() / "js" / "orders.js", "x");
  // A backslash in the input is taken as a separator. The result uses forward slashes, and the
  // archive stays beside the original in js/.
  EXPECT_EQ(archive_ok(tmp.path(), "js\\orders.js"), "js/orders.js.archive.000");
  EXPECT_TRUE(fs::is_regular_file(tmp.path() / "js" / "orders.js.archive.000"));
}

TEST(ArchiveExistingFile, AfterNineHundredNinetyNineComesOneThousand) {
  TempDir tmp;
  // Taking 000 to 999 shows that the search goes on past three digits instead of stopping.
  for (std::uint32_t n = 0; n <= 999; ++n) write_file(tmp.path() / archive_name("a.txt", n));
  write_file(tmp.path() / "a.txt", "x");
  EXPECT_EQ(archive_ok(tmp.path(), "a.txt"), "a.txt.archive.1000");
}

TEST(ArchiveExistingFile, NothingToArchive) {
  TempDir tmp;
  fs::create_directories(tmp.path() / "pages");
  EXPECT_EQ(archive_ok(tmp.path(), "missing.html"), std::nullopt);
  // A folder at the name counts as nothing to archive and is left where it is.
  EXPECT_EQ(archive_ok(tmp.path(), "pages"), std::nullopt);
  EXPECT_TRUE(fs::is_directory(tmp.path() / "pages"));
  EXPECT_FALSE(fs::exists(tmp.path() / "pages.archive.000"));
}

TEST(ArchiveExistingFile, GuardRunsEvenWithoutAFile) {
  TempDir tmp;
  // The path is checked before existence: ".." is rejected even though no such file exists, and so
  // is an absolute path.
  auto r = archive_existing_file(tmp.path(), "../x.html");
  ASSERT_FALSE(r.has_value());
  EXPECT_EQ(r.error().message(), "invalid filename '../x.html': must not contain '..' (path traversal blocked)");
  EXPECT_FALSE(archive_existing_file(tmp.path(), "/x.html").has_value());
}

}  // namespace mivora
