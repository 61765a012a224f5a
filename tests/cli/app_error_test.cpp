/*
 * Checks what finish_run writes and returns. For an AppError, only the outermost message is
 * printed and the exit code is 1. A plain exit code passes through unchanged and prints nothing.
 * run_and_capture collects the output through a temporary file.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "../support/plain_colours.h"
#include "cli/handler_result.h"

namespace mivora::cli {
namespace {

using test_support::kColoursOff;

// finish_run writes into an anonymous temporary file. The file is rewound because the position is
// at its end after writing. It is then read back in 512-byte chunks until fread returns 0.
std::string run_and_capture(const HandlerResult& result, int* code) {
  std::FILE* f = std::tmpfile();
  *code = finish_run(result, f);
  std::rewind(f);
  std::string text;
  char buffer[512];
  std::size_t n;
  while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0) text.append(buffer, n);
  std::fclose(f);
  return text;
}

TEST(AppError, OnlyTheOutermostMessageIsShown) {
  AppError io("I/O error at 'out/app.js': Permission denied");
  AppError outer = io.context("Failed to write the project manifest");
  ASSERT_NE(outer.cause(), nullptr);
  EXPECT_EQ(outer.cause()->message(), io.message());

  int code = -1;
  std::string err = run_and_capture(outer, &code);
  EXPECT_EQ(code, 1);
  // The expected line has no colour codes, so the comparison only holds with colours turned off.
  ASSERT_TRUE(kColoursOff);
  EXPECT_EQ(err, "ERROR: Failed to write the project manifest\n");
  EXPECT_EQ(err.find("Permission denied"), std::string::npos);
}

TEST(AppError, ContextsStack) {
  // Each context call wraps the error it is called on as the cause of a new error. Three levels
  // give a chain whose innermost link has no cause.
  AppError e = AppError("root").context("middle").context("top");
  EXPECT_EQ(e.message(), "top");
  EXPECT_EQ(e.cause()->message(), "middle");
  EXPECT_EQ(e.cause()->cause()->message(), "root");
  EXPECT_EQ(e.cause()->cause()->cause(), nullptr);
}

TEST(HandlerResult, ExitCodesPassUnchangedAndPrintNothing) {
  // 0 and 255 are the two ends of the uint8_t range. The code is compared as an int, so any change
  // in value would show up.
  for (std::uint8_t c : {0, 1, 7, 255}) {
    int code = -1;
    EXPECT_EQ(run_and_capture(HandlerResult::exit_code(c), &code), "");
    EXPECT_EQ(code, c);
  }
}

}  // namespace
}  // namespace mivora::cli
