// Inputs the fuzzer (or a bug report) found interesting, kept as files: every one must
// either fail with a positioned error or read back equal after writing.

#include <gtest/gtest.h>

#include <filesystem>

#include "../support/files.h"
#include "json/json_reader.h"
#include "json/json_writer.h"

namespace mivora {
namespace {

namespace fs = std::filesystem;

TEST(JsonRegressions, EveryKeptInputReadsBackOrFailsWithAPosition) {
  const fs::path folder = fs::path(MD_TEST_DATA_DIR) / "regressions";
  int seen = 0;
  for (const auto& entry : fs::directory_iterator(folder)) {
    SCOPED_TRACE(entry.path().filename().string());
    auto parsed = parse_json(test_support::read_file(entry.path()));
    if (!parsed) {
      EXPECT_FALSE(parsed.error().message.empty());
      EXPECT_GE(parsed.error().line, 1u);
    } else {
      auto compact = parse_json(to_json(*parsed));
      ASSERT_TRUE(compact);
      EXPECT_EQ(*compact, *parsed);
      auto pretty = parse_json(to_json_pretty(*parsed, 2));
      ASSERT_TRUE(pretty);
      EXPECT_EQ(*pretty, *parsed);
    }
    ++seen;
  }
  EXPECT_GT(seen, 0);
}

}  // namespace
}  // namespace mivora
