/*
 * Checks that the binary runs: --version must exit 0 and print the exact version line.
 */
#include <gtest/gtest.h>

#include "../support/run_program.h"

namespace mivora::test_support {
namespace {

TEST(Smoke, BinaryRuns) {
  RunResult r = run_program({"--version"});
  EXPECT_EQ(r.exit_code, 0);
  EXPECT_EQ(r.out, "mivora-dedadiza 1.4.5\n");
}

}  // namespace
}  // namespace mivora::test_support
