#include <gtest/gtest.h>

#include <string>

#include "core/unicode_text.h"

namespace mivora {
namespace {

TEST(UpperFirstChar, FullCaseMappingOfTheFirstCharacterOnly) {
  struct Case {
    std::string in;
    std::string out;
  };
  const Case cases[] = {
      {"shop", "Shop"},
      {"my shop", "My shop"},
      {"\xC3\x9F"
       "hop",
       "SShop"},                                   // ß has a two-letter upper case
      {"\xC3\xA9t\xC3\xA9", "\xC3\x89t\xC3\xA9"},  // étá -> Été, the rest unchanged
      {"\xEF\xAC\x81le", "FIle"},                  // the ligature ﬁ
      {"9lives", "9lives"},                        // nothing to map
      {"Shop", "Shop"},
      {"", ""},
      {"\xFFshop", "\xFFshop"},  // not UTF-8 at the start: unchanged
  };
  for (const Case& c : cases) EXPECT_EQ(upper_first_char(c.in), c.out) << c.in;
}

TEST(LossyUtf8, ReplacesOnlyBrokenSequences) {
  EXPECT_EQ(lossy_utf8("caf\xC3\xA9"), "caf\xC3\xA9");
  EXPECT_EQ(lossy_utf8("a\xFF"
                       "b"),
            "a\xEF\xBF\xBD"
            "b");
}

}  // namespace
}  // namespace mivora
