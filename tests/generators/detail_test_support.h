#pragma once

// Helpers for the master-detail generator tests: fixtures, golden files and Node.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>

#include "../support/files.h"
#include "../support/json_fixture.h"
#include "../support/node_check.h"
#include "../support/process.h"
#include "json/json_value.h"

namespace mivora::detail_test {

using RunResult = test_support::CommandRun;
using test_support::node_available;
using test_support::read_file;
using test_support::run_command;
using test_support::temp_path;
using test_support::write_file;

inline std::filesystem::path data_dir() { return std::filesystem::path(MD_TEST_DATA_DIR); }

inline JsonValue parse(std::string_view text) { return test_support::parse_fixture(text); }

inline JsonValue fixture(std::string_view name) { return parse(read_file(data_dir() / "golden" / std::string(name))); }

// Compares with golden/<name>; with MD_UPDATE_GOLDEN set, rewrites the file instead, so a
// deliberate change of the generated text is reviewed as a diff of the golden file.
inline void expect_golden(std::string_view name, const std::string& actual) {
  const std::filesystem::path path = data_dir() / "golden" / std::string(name);
  if (std::getenv("MD_UPDATE_GOLDEN")) {
    write_file(path, actual);
    return;
  }
  ASSERT_TRUE(std::filesystem::exists(path)) << "missing golden file " << path;
  EXPECT_EQ(read_file(path), actual) << "differs from " << path;
}

// node --check on the text, wrapped in a function so that it is checked exactly as the page
// script that embeds it would parse it.
inline RunResult node_check(const std::string& script) { return test_support::node_check_function_body(script); }

}  // namespace mivora::detail_test
