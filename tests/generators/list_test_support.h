#pragma once

// Helpers for the list, workflow, export and navigation generator tests: JSON fixtures from
// text, and running generated JavaScript through node (syntax checks and small behaviour
// checks with stubbed browser globals).

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "json/json_value.h"

namespace mivora::testing_support {

// Parses a fixture; a broken fixture fails the calling test.
JsonValue json(std::string_view text);

// The elements of a JSON array fixture.
std::vector<JsonValue> json_list(std::string_view text);

bool node_available();

struct NodeRun {
  int exit_code = -1;
  std::string output;  // standard output and standard error together
};

// Runs `node <args> <file>` on a temporary file holding `script`. `env` is placed before the
// command (for example "TZ=America/Los_Angeles").
NodeRun run_node(const std::string& script, std::string_view args = "", std::string_view env = "");

// node --check on the script; the failure message holds node's complaint and the script.
::testing::AssertionResult passes_node_check(const std::string& script);

}  // namespace mivora::testing_support

#define SKIP_WITHOUT_NODE()                                                   \
  do {                                                                        \
    if (!::mivora::testing_support::node_available()) GTEST_SKIP() << "node is not installed"; \
  } while (0)
