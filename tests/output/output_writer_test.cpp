#include "output/output_writer.h"

#include <gtest/gtest.h>

#include <optional>

#include "../support/files.h"

namespace mivora {

using test_support::read_file;
using test_support::TempDir;
using test_support::write_file;

// write_output_file and write_output_bytes differ only in what they return on success: both
// run through the same checks, folders and errors.
struct Writer {
  const char* name;
  std::optional<OutputError> (*write)(const std::filesystem::path&, std::string_view, std::string_view);
};
const Writer WRITERS[] = {
    {"write_output_file",
     [](const std::filesystem::path& b, std::string_view r, std::string_view t) -> std::optional<OutputError> {
       auto w = write_output_file(b, r, t);
       if (w) return std::nullopt;
       return w.error();
     }},
    {"write_output_bytes",
     [](const std::filesystem::path& b, std::string_view r, std::string_view t) -> std::optional<OutputError> {
       auto w = write_output_bytes(b, r, t);
       if (w) return std::nullopt;
       return w.error();
     }},
};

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

TEST(WriteOutputFile, BytesOnlyCreateFoldersThatAreMissing) {
  for (const Writer& w : WRITERS) {
    SCOPED_TRACE(w.name);
    TempDir tmp;
    const auto base = tmp.path() / "new" / "out";
    for (const char* relative : {"a.html", "js/a.js", "js/b.js", "css/deep/x.css", "b.html"}) {
      auto e = w.write(base, relative, relative);
      ASSERT_FALSE(e) << e->message();
      EXPECT_EQ(read_file(base / relative), relative);
    }
    EXPECT_FALSE(w.write(base, "js/a.js", "again"));
    EXPECT_EQ(read_file(base / "js" / "a.js"), "again");
  }
}

TEST(WriteOutputFile, RefusedPathWritesNothing) {
  for (const Writer& w : WRITERS) {
    SCOPED_TRACE(w.name);
    TempDir tmp;
    const auto base = tmp.path() / "out";
    auto e = w.write(base, "../escape.txt", "x");
    ASSERT_TRUE(e);
    EXPECT_NE(e->as_invalid_filename(), nullptr);
    EXPECT_FALSE(std::filesystem::exists(tmp.path() / "escape.txt"));
    EXPECT_FALSE(std::filesystem::exists(base));
  }
}

TEST(WriteOutputFile, OperatingSystemFailuresNameThePath) {
  for (const Writer& w : WRITERS) {
    SCOPED_TRACE(w.name);
    TempDir tmp;
    const auto base = tmp.path();
    std::filesystem::create_directories(base / "taken");
    write_file(base / "plain.txt", "x");

    // The target is a folder: the write itself fails.
    auto r = w.write(base, "taken", "x");
    ASSERT_TRUE(r);
    ASSERT_NE(r->as_io(), nullptr);
    EXPECT_EQ(r->as_io()->path, base / "taken");
    EXPECT_EQ(r->message(), "I/O error at '" + (base / "taken").string() +
                                "': " + std::make_error_code(std::errc::is_a_directory).message());
    ASSERT_NE(r->cause(), nullptr);

    // The parent is a file: creating the parent folder fails.
    auto p = w.write(base, "plain.txt/inner.js", "x");
    ASSERT_TRUE(p);
    ASSERT_NE(p->as_io(), nullptr);
    EXPECT_EQ(p->as_io()->path, base / "plain.txt");
  }
}

}  // namespace mivora
