#include <gtest/gtest.h>

#include <cstdio>
#include <string>

TEST(Smoke, BinaryRuns) {
  std::string cmd = std::string(MD_BINARY) + " --version";
  FILE* p = popen(cmd.c_str(), "r");
  ASSERT_NE(p, nullptr);
  char buf[256] = {0};
  size_t n = fread(buf, 1, sizeof buf - 1, p);
  int rc = pclose(p);
  EXPECT_EQ(rc, 0);
  EXPECT_EQ(std::string(buf, n), "mivora-dedadiza 1.4.5\n");
}
