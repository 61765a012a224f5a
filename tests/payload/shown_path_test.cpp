#include "payload/shown_path.h"

#include <gtest/gtest.h>

#include <string>

namespace mivora {
namespace {

TEST(ShownPath, ControlCharactersAreEscapedAsJsonWritesThem) {
  struct Case {
    std::string in;
    std::string out;
  };
  const Case cases[] = {
      {"plain/app.json", "plain/app.json"},
      {std::string("a\0b.json", 8), "a\\u0000b.json"},
      {"a\nb\rc\td\be\ff", "a\\nb\\rc\\td\\be\\ff"},
      {"\x1b[31mred\x07", "\\u001b[31mred\\u0007"},
      {"del\x7f", "del\\u007f"},
      // C1 controls are two bytes in UTF-8; the next character, U+00A0, is no control.
      {"\xC2\x85\xC2\x9B\xC2\x9F\xC2\xA0", "\\u0085\\u009b\\u009f\xC2\xA0"},
      {"caf\xC3\xA9 \xE2\x80\xA8", "caf\xC3\xA9 \xE2\x80\xA8"},
      // Quotes and backslashes stay as written: only what would disturb the line is escaped.
      {"it's \"x\"\\y", "it's \"x\"\\y"},
      // A lead byte at the very end is copied as it is.
      {"end\xC2", "end\xC2"},
  };
  for (const auto& c : cases) EXPECT_EQ(shown_path(c.in), c.out) << c.out;
}

}  // namespace
}  // namespace mivora
