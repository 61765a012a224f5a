// LineList keeps its lines joined in one buffer as they come; the text must be what joining
// the separate lines with "\n" gives, with empty lines and closing tails in their places.

#include "generators/line_list.h"

#include <gtest/gtest.h>

namespace mivora::form_support {
namespace {

TEST(LineList, JoinsLinesWithoutATrailingBreak) {
  LineList none{"    "};
  EXPECT_TRUE(none.empty());
  EXPECT_EQ(none.joined(), "");

  LineList one_empty;
  one_empty.add_empty();
  EXPECT_FALSE(one_empty.empty());
  EXPECT_EQ(one_empty.joined(), "");

  LineList tail_only;
  tail_only.append_to_last(">");
  EXPECT_FALSE(tail_only.empty());
  EXPECT_EQ(tail_only.joined(), ">");

  LineList control{"  "};
  control.add(0, "<input");
  control.add(7, R"(id="a")");
  control.append_to_last(">");
  control.add_empty();
  control.add_empty();
  control.add_raw("raw\n  block");
  control.add(2, "");
  control.append_to_last(" />");
  EXPECT_EQ(control.joined(), "  <input\n         id=\"a\">\n\n\nraw\n  block\n     />");
  // Reading the text leaves the list as it was.
  EXPECT_EQ(control.joined(), control.joined());
}

}  // namespace
}  // namespace mivora::form_support
