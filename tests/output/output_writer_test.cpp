#include "output/output_writer.h"

#include <gtest/gtest.h>

#include "temp_dir.h"

namespace mivora {

using testing::read_file;
using testing::TempDir;
using testing::touch;

TEST(WriteOutputFile, CreatesBaseAndParentFolders) {
  TempDir tmp;
  const auto base = tmp.path() / "new" / "out";
  auto written = write_output_file(base, "js/common.js", "var x = 1;\n");
  ASSERT_TRUE(written.has_value()) << written.error().message();
  EXPECT_EQ(*written, std::filesystem::canonical(base / "js" / "common.js"));
  EXPECT_EQ(read_file(base / "js" / "common.js"), "var x = 1;\n");

  // Replacing truncates: no tail of the longer old content survives.
  ASSERT_TRUE(write_output_file(base, "js\\common.js", "y").has_value());
  EXPECT_EQ(read_file(base / "js" / "common.js"), "y");
}

TEST(WriteOutputFile, RefusedPathWritesNothing) {
  TempDir tmp;
  const auto base = tmp.path() / "out";
  auto r = write_output_file(base, "../escape.txt", "x");
  ASSERT_FALSE(r.has_value());
  EXPECT_NE(r.error().as_invalid_filename(), nullptr);
  EXPECT_FALSE(std::filesystem::exists(tmp.path() / "escape.txt"));
  EXPECT_FALSE(std::filesystem::exists(base));
}

TEST(WriteOutputFile, OperatingSystemFailuresNameThePath) {
  TempDir tmp;
  const auto base = tmp.path();
  std::filesystem::create_directories(base / "taken");
  touch(base / "plain.txt", "x");

  // The target is a folder: the write itself fails.
  auto r = write_output_file(base, "taken", "x");
  ASSERT_FALSE(r.has_value());
  ASSERT_NE(r.error().as_io(), nullptr);
  EXPECT_EQ(r.error().as_io()->path, base / "taken");
  EXPECT_EQ(r.error().message(), "I/O error at '" + (base / "taken").string() + "': " +
                                     std::make_error_code(std::errc::is_a_directory).message());
  ASSERT_NE(r.error().cause(), nullptr);

  // The parent is a file: creating the parent folder fails.
  auto p = write_output_file(base, "plain.txt/inner.js", "x");
  ASSERT_FALSE(p.has_value());
  ASSERT_NE(p.error().as_io(), nullptr);
  EXPECT_EQ(p.error().as_io()->path, base / "plain.txt");
}

}  // namespace mivora
