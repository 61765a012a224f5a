#pragma once

// Helpers for the list, workflow, export and navigation generator tests: JSON fixtures from
// text, and running generated JavaScript through node (syntax checks and small behaviour
// checks with stubbed browser globals).

#include <gtest/gtest.h>

#include <string_view>
#include <vector>

#include "../support/json_fixture.h"
#include "../support/node_check.h"
#include "json/json_value.h"

namespace mivora::testing_support {

using test_support::node_available;
using test_support::passes_node_check;
using test_support::run_node;

// Parses a fixture; a broken fixture fails the calling test.
inline JsonValue json(std::string_view text) { return test_support::parse_fixture(text); }

// The elements of a JSON array fixture.
std::vector<JsonValue> json_list(std::string_view text);

}  // namespace mivora::testing_support
