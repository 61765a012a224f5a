#include "core/text_file.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdint>
#include <filesystem>

#include "../support/files.h"

namespace mivora {
namespace {

namespace fs = std::filesystem;

class TextFileTest : public ::testing::Test {
 protected:
  fs::path write(const std::string& name, const std::string& bytes) { return tmp_.write(name, bytes); }
  test_support::TempDir tmp_{"md-text-file"};
  const fs::path& dir_ = tmp_.path();
};

TEST_F(TextFileTest, ReadsUtf8AsIs) {
  const std::string text = "\xEF\xBB\xBF{\"a\":\"\xC3\xA4\xF0\x9F\x98\x80\"}\r\n";
  auto r = read_regular_utf8_file(write("ok.json", text), 100);
  ASSERT_TRUE(r);
  EXPECT_EQ(*r, text);
  auto empty = read_regular_utf8_file(write("empty.json", ""), 100);
  ASSERT_TRUE(empty);
  EXPECT_EQ(*empty, "");
}

// Bytes are read as they are; only UTF-8 text is checked.
TEST_F(TextFileTest, BytesAreNotChecked) {
  const std::string bytes("\xFF\xFE{\0}\0", 6);
  auto r = read_regular_file(write("utf16.json", bytes), 6);
  ASSERT_TRUE(r);
  EXPECT_EQ(*r, bytes);
}

// Payload files are read only when they are regular files, and only up to a bound: a
// device or a FIFO (which would never end or never start) fails at once, without a read.
TEST_F(TextFileTest, RegularFilesOnlyWithinTheirBound) {
  const fs::path fifo = dir_ / "pipe.json";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  const fs::path ten = write("ten.json", "0123456789");
  const fs::path loop = dir_ / "loop.json";
  fs::create_symlink(loop, loop);
  using Kind = ReadError::Kind;
  struct Case {
    fs::path path;
    std::uint64_t max_bytes;
    std::string message;  // empty: read
    Kind kind;
  };
  const Case cases[] = {
      {ten, 10, "", Kind::System},
      {ten, 9, "larger than 9 bytes", Kind::TooLarge},
      // A regular file whose size says nothing (0) is still cut at the bound while read.
      {"/proc/self/status", 9, "larger than 9 bytes", Kind::TooLarge},
      {fifo, 100, "not a regular file", Kind::NotRegularFile},
      {"/dev/zero", 100, "not a regular file", Kind::NotRegularFile},
      {"/dev/null", 100, "not a regular file", Kind::NotRegularFile},
      {dir_, 100, "Is a directory", Kind::Folder},
      {dir_ / "missing.json", 100, "No such file or directory", Kind::NotFound},
      {ten / "below", 100, "Not a directory", Kind::NotFound},
      {loop, 100, "Too many levels of symbolic links", Kind::System},
      {write("utf16.json", std::string("\xFF\xFE{\0}\0", 6)), 100, "stream did not contain valid UTF-8", Kind::NotUtf8},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path.string() + " within " + std::to_string(c.max_bytes));
    auto r = read_regular_utf8_file(c.path, c.max_bytes);
    if (c.message.empty()) {
      ASSERT_TRUE(r) << r.error().message;
      EXPECT_EQ(*r, "0123456789");
      continue;
    }
    ASSERT_FALSE(r);
    EXPECT_EQ(r.error().message, c.message);
    EXPECT_EQ(r.error().kind, c.kind);
  }
}

// The head of a file is its first bytes however long the file is; what is no regular file
// is refused as by the whole-file reads.
TEST_F(TextFileTest, HeadOfARegularFile) {
  const fs::path ten = write("ten.txt", "0123456789");
  struct Case {
    fs::path path;
    std::uint64_t max_bytes;
    std::string head;  // or the failure
    bool read;
  };
  const Case cases[] = {
      {ten, 4, "0123", true},
      {ten, 10, "0123456789", true},
      {ten, 100, "0123456789", true},
      {"/proc/self/status", 5, "Name:", true},
      {"/dev/zero", 4, "not a regular file", false},
      {dir_ / "missing.txt", 4, "No such file or directory", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path.string());
    auto r = read_regular_file_head(c.path, c.max_bytes);
    ASSERT_EQ(bool(r), c.read);
    EXPECT_EQ(c.read ? *r : r.error().message, c.head);
  }
}

TEST(Utf8, Validity) {
  EXPECT_TRUE(is_valid_utf8("plain \xC3\xA4 \xE2\x82\xAC \xF4\x8F\xBF\xBF"));
  const char* bad[] = {"\x80", "\xC0\xAF", "\xC3", "\xE0\x80\x80", "\xED\xA0\x80", "\xF4\x90\x80\x80", "\xFF"};
  for (const char* b : bad) EXPECT_FALSE(is_valid_utf8(b)) << b;
}

// Long ASCII runs are checked in blocks: a bad byte or a good sequence must be seen wherever
// it sits within or across a block.
TEST(Utf8, SequencesAtEveryPositionOfLongText) {
  for (std::size_t at = 0; at + 1 < 80; ++at) {
    std::string bad(80, 'a');
    bad[at] = '\x80';
    EXPECT_FALSE(is_valid_utf8(bad)) << at;
    std::string good(80, 'a');
    good.replace(at, 2, "\xC3\xA4");
    EXPECT_TRUE(is_valid_utf8(good)) << at;
    std::string cut(80, 'a');
    cut[at] = '\xC3';  // a lead byte followed by ASCII
    EXPECT_FALSE(is_valid_utf8(cut)) << at;
  }
}

// A text cut at a byte count loses only the character the cut split.
TEST(Utf8, WithoutSplitTail) {
  const std::string euro = "\xE2\x82\xAC";
  const std::string emoji = "\xF0\x9F\x98\x80";
  const std::pair<std::string, std::string> cases[] = {
      {"", ""},
      {"abc", "abc"},
      {"a" + euro, "a" + euro},
      {"a" + euro.substr(0, 2), "a"},
      {"a" + euro.substr(0, 1), "a"},
      {"a" + emoji.substr(0, 3), "a"},
      {emoji, emoji},
      {"\xC3\xA4\xC3", "\xC3\xA4"},
      // Not a cut character: left for the validity check to refuse.
      {"a\x80", "a\x80"},
      {"a\xFF", "a\xFF"},
      {"a\x80\x80\x80\x80", "a\x80\x80\x80\x80"},
  };
  for (const auto& [text, kept] : cases) EXPECT_EQ(without_split_utf8_tail(text), kept) << text;
}

}  // namespace
}  // namespace mivora
