/*
 * Tests temporary file creation and naming, removal when the object is dropped, and early removal
 * of the name while the file stays usable. It also checks the error text on failure.
 */
#include "core/temp_file.h"

#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <string>

#include "../support/files.h"

namespace mivora {
namespace {

TEST(TempFile, NamedAsTmpAndSixCharactersAndRemovedWhenDropped) {
  std::filesystem::path folder = std::filesystem::temp_directory_path();
  std::filesystem::path path;
  {
    auto file = TempFile::create_in(folder);
    ASSERT_TRUE(file.has_value()) << file.error();
    path = file->path();
    std::string name = path.filename().string();
    // ".tmp" plus six alphanumeric characters gives ten.
    ASSERT_EQ(name.size(), 10u);
    EXPECT_EQ(name.substr(0, 4), ".tmp");
    for (char c : name.substr(4)) EXPECT_TRUE(std::isalnum(static_cast<unsigned char>(c))) << name;
    ASSERT_TRUE(file->write_all("{}").has_value());
    EXPECT_EQ(test_support::read_file(path), "{}");
  }
  // Leaving the scope destroyed the object, and with it the file.
  EXPECT_FALSE(std::filesystem::exists(path));
}

// Once its name is gone, a killed process leaves nothing in the folder; the file is still
// written and read through path() until the object goes.
TEST(TempFile, UnlinkedNameLeavesTheFolderAtOnceAndTheFileReadable) {
  test_support::TempDir folder;
  auto file = TempFile::create_in(folder.path());
  ASSERT_TRUE(file.has_value()) << file.error();
  const std::filesystem::path named = file->path();
  ASSERT_TRUE(file->unlink_name());
  EXPECT_FALSE(std::filesystem::exists(named));
  EXPECT_TRUE(std::filesystem::is_empty(folder.path()));
  ASSERT_TRUE(file->write_all("{\"pages\":[]}").has_value());

  TempFile moved(std::move(*file));
  // After the move, the object reaches its content through a path other than the removed name.
  EXPECT_NE(moved.path(), named);
  EXPECT_EQ(test_support::read_file(moved.path()), "{\"pages\":[]}");
  // unlink_name reports success again once the name is already gone, and the content stays
  // readable.
  EXPECT_TRUE(moved.unlink_name());  // a second time changes nothing
  EXPECT_EQ(test_support::read_file(moved.path()), "{\"pages\":[]}");
}

TEST(TempFile, FailureNamesThePathWithBackslashesDoubled) {
  auto file = TempFile::create_in("/nonexistent-folder-for-test");
  ASSERT_FALSE(file.has_value());
  EXPECT_EQ(file.error().rfind("No such file or directory at path \"/nonexistent-folder-for-test/.tmp", 0), 0u)
      << file.error();
  // with_path appends the path in quotes and doubles each backslash, so C:\Temp\x becomes
  // C:\\Temp\\x.
  EXPECT_EQ(with_path("boom", "C:\\Temp\\x"), "boom at path \"C:\\\\Temp\\\\x\"");
}

}  // namespace
}  // namespace mivora
