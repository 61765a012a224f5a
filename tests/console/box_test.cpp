/*
 * Tests the framed box renderer, the display-width measure it pads by, and the styling helpers.
 * Colours are off through the shared test setting, except where paint is asked for colour
 * directly. Box tests compare whole rendered strings and check each line's display width, so the
 * right border must line up whatever the body holds.
 */
#include "console/box.h"

#include <gtest/gtest.h>

#include "../support/plain_colours.h"
#include "console/display_width.h"
#include "console/style.h"

namespace mivora::console {
namespace {

using test_support::kColoursOff;

// Splits at each '\n' and drops it. The loop stops once start reaches the end, so text ending in
// '\n' gives no trailing empty line, and a three-row box splits into three strings.
std::vector<std::string> split_lines(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    lines.push_back(text.substr(start, end - start));
    start = end + 1;
  }
  return lines;
}

TEST(Box, TitleWiderThanBodyWidensTheBox) {
  ASSERT_TRUE(kColoursOff);
  // The 24-column title sets the width: "╭── " and " ──╮" add eight columns, giving 32, and the
  // body is padded out to match.
  std::string box = render_box("Payload is valid", "Mivora Dedadiza Validate", "green");
  EXPECT_EQ(box,
            "╭── Mivora Dedadiza Validate ──╮\n"
            "│ Payload is valid             │\n"
            "╰──────────────────────────────╯\n");
  for (const auto& line : split_lines(box)) EXPECT_EQ(display_width(line), 32u) << line;
}

TEST(Box, ShortTitleSetsTheWidthAboveTheWidestLine) {
  // A one-column title still makes a nine-column frame, wider than the seven columns "bbb" needs
  // with its border and spaces, so every body line is padded to nine.
  EXPECT_EQ(render_box("a\nbbb", "T", "red"),
            "╭── T ──╮\n"
            "│ a     │\n"
            "│ bbb   │\n"
            "╰───────╯\n");
}

TEST(Box, EmptyBodyPrintsOnlyTheFrame) {
  EXPECT_EQ(render_box("", "Ti", "cyan"),
            "╭── Ti ──╮\n"
            "╰────────╯\n");
}

TEST(Box, LineBreaksCarriageReturnsAndFinalLineFeed) {
  // The CR before a LF is dropped, and the final LF adds no empty row.
  EXPECT_EQ(render_box("ab\r\ncd\n", "T", "none"),
            "╭── T ──╮\n"
            "│ ab    │\n"
            "│ cd    │\n"
            "╰───────╯\n");
}

TEST(Box, WideLineWidensTheWholeBox) {
  EXPECT_EQ(render_box("short\na much longer line", "T", "green"),
            "╭── T ───────────────╮\n"
            "│ short              │\n"
            "│ a much longer line │\n"
            "╰────────────────────╯\n");
}

TEST(Box, EscapeSequencesInTheBodyDoNotCount) {
  std::string box = render_box("\x1b[32mPayload is valid\x1b[0m", "Mivora Dedadiza Validate", "");
  // The body line keeps its escape bytes unchanged and gets the same 13 spaces of padding the
  // plain text would, so only visible columns are counted.
  EXPECT_EQ(split_lines(box)[1], "│ \x1b[32mPayload is valid\x1b[0m             │");
}

TEST(Box, WideAndCombiningCharactersKeepTheBorderAligned) {
  // 漢字 takes four columns, e + COMBINING ACUTE takes one.
  std::string box = render_box("漢字\ne\xcc\x81", "T", "green");
  auto lines = split_lines(box);
  ASSERT_EQ(lines.size(), 4u);
  // The two wide characters fill four of the six inner columns, so two spaces pad them; the
  // combining mark adds no column, which leaves five spaces after "e".
  EXPECT_EQ(lines[1], "│ 漢字  │");
  EXPECT_EQ(lines[2], "│ e\xcc\x81     │");
  for (const auto& line : lines) EXPECT_EQ(display_width(line), 9u) << line;
}

TEST(DisplayWidth, CountsColumnsNotBytes) {
  struct Case {
    std::string text;
    std::size_t width;
  };
  const Case cases[] = {
      {"", 0},          {"abc", 3},  {"\x1b[38;5;9mERROR\x1b[0m", 5}, {"\x1b[1m\x1b[2mx\x1b[0m", 1},
      {"日本語", 6},    {"ｈｉ", 4},  // full-width Latin
      {"é", 1},                       // precomposed
      {"e\xcc\x81", 1},               // combining mark
      {"│─╭", 3},                     // box drawing is narrow
      {"a\tb", 2},                    // control characters take no column
  };
  for (const auto& c : cases) EXPECT_EQ(display_width(c.text), c.width) << c.text;
}

TEST(Style, ColoursOffReturnsThePlainText) {
  EXPECT_FALSE(colours_enabled());
  EXPECT_EQ(style_error("ERROR: x"), "ERROR: x");
  EXPECT_EQ(style_bold("b"), "b");
  EXPECT_EQ(colorize("green", "ok"), "ok");
  EXPECT_EQ(invalid_payload_header(), "Payload is invalid:");
}

TEST(Style, EscapeSequencesWhenEnabled) {
  // The colour and then each flag are emitted as separate sequences before the text, and one reset
  // closes them; an empty style adds nothing.
  EXPECT_EQ(paint("x", {"38;5;9"}, true), "\x1b[38;5;9mx\x1b[0m");
  EXPECT_EQ(paint("x", {"38;5;9", true, false}, true), "\x1b[38;5;9m\x1b[1mx\x1b[0m");
  EXPECT_EQ(paint("x", {"", true, true}, true), "\x1b[1m\x1b[2mx\x1b[0m");
  EXPECT_EQ(paint("x", {}, true), "x");
  EXPECT_EQ(paint("x", {"36"}, false), "x");
}

TEST(Style, UnknownColourNamesLeaveTheTextAlone) {
  for (const char* name : {"Green", "blue", "", "RED"}) EXPECT_EQ(colorize(name, "t"), "t");
}

TEST(Style, ColourDecision) {
  struct Case {
    bool terminal;
    const char* clicolor;
    const char* force;
    bool enabled;
  };
  // On a terminal, colour is on unless the first variable is "0". The second variable, set to
  // anything but "0", turns colour on even off a terminal or against a "0" in the first.
  const Case cases[] = {
      {true, nullptr, nullptr, true},   {true, "1", nullptr, true},
      {true, "0", nullptr, false},      {true, "0", "1", true},
      {false, nullptr, nullptr, false}, {false, nullptr, "1", true},
      {false, nullptr, "0", false},     {false, nullptr, "yes", true},
      {false, nullptr, "", true},  // set to anything but "0"
  };
  for (const auto& c : cases) {
    EXPECT_EQ(decide_colours({c.terminal, c.clicolor, c.force}), c.enabled)
        << c.terminal << " " << (c.clicolor ? c.clicolor : "-") << " " << (c.force ? c.force : "-");
  }
}

}  // namespace
}  // namespace mivora::console
