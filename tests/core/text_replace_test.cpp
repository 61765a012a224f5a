#include "core/text_replace.h"

#include <gtest/gtest.h>

namespace mivora {

TEST(TextReplace, EveryOccurrenceOnceFromLeftToRight) {
  struct Case {
    const char* text;
    const char* from;
    const char* to;
    const char* replaced;
  };
  const Case cases[] = {
      {"a-b-c", "-", "_", "a_b_c"},
      {"/api/lookup/x-y", "/lookup", "", "/api/x-y"},
      {"aaa", "aa", "b", "ba"},  // no overlapping matches
      {"ab", "a", "aa", "aab"},  // what a replacement puts in is not searched again
      {"@X@ and @X@", "@X@", "id", "id and id"},
      {"nothing", "zz", "y", "nothing"},
      {"text", "", "y", "text"},  // an empty piece changes nothing
      {"", "a", "b", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(replace_all(c.text, c.from, c.to), c.replaced) << c.text;
}

}  // namespace mivora
