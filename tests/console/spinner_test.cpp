/*
 * Tests spinner frame rendering and template checking. It also checks that a spinner writing to a
 * stream that is no terminal leaves the stream untouched.
 */
#include "console/spinner.h"

#include <gtest/gtest.h>

#include <cstdio>

namespace mivora::console {
namespace {

TEST(SpinnerStyle, ProgramStyleShowsTheFrameInBoldGreen) {
  SpinnerStyle base;
  EXPECT_EQ(base.render(0, "Generating...", true), base.frames()[0] + " Generating...");
  auto style = spinner_style(base);
  ASSERT_TRUE(style.has_value()) << style.error();
  // With colours on, only the frame is wrapped in the green and bold sequences and one reset; the
  // message stays plain.
  EXPECT_EQ(style->render(1, "Generating...", true), "\x1b[32m\x1b[1m" + base.frames()[1] + "\x1b[0m Generating...");
  EXPECT_EQ(style->render(1, "Generating...", false), base.frames()[1] + " Generating...");
  // Frames cycle.
  EXPECT_EQ(style->render(base.frames().size(), "m", false), base.frames()[0] + " m");
}

TEST(SpinnerStyle, TemplatesAreCheckedBeforeUse) {
  SpinnerStyle base;
  auto braces = base.with_template("{{{msg}}}");
  ASSERT_TRUE(braces.has_value());
  // Doubled braces render as literal braces around the substituted message.
  EXPECT_EQ(braces->render(0, "x", false), "{x}");
  for (const char* bad : {"{msg", "msg}", "{}", "{spinner:.sparkly}", "{msg:>10}"}) {
    EXPECT_FALSE(base.with_template(bad).has_value()) << bad;
  }
}

TEST(Spinner, DrawsNothingWhenTheStreamIsNoTerminal) {
  std::FILE* f = std::tmpfile();
  {
    Spinner spinner(*spinner_style(SpinnerStyle()), f);
    spinner.set_message("Initializing project...");
    spinner.enable_steady_tick(std::chrono::milliseconds(1));
    spinner.finish_and_clear();
    spinner.finish_and_clear();
  }
  // Nothing reached the file despite a ticking spinner and two finishes, so the write position is
  // still 0.
  EXPECT_EQ(std::ftell(f), 0);
  std::fclose(f);
}

}  // namespace
}  // namespace mivora::console
