#pragma once

// JSON fixtures written as text in a test or kept as files beside it.

#include <gtest/gtest.h>

#include <string_view>
#include <utility>

#include "json/json_reader.h"
#include "json/json_value.h"

namespace mivora::test_support {

// Parses a fixture; a broken fixture fails the calling test and reads as JSON null.
inline JsonValue parse_fixture(std::string_view text) {
  auto parsed = parse_json(text);
  if (!parsed) {
    ADD_FAILURE() << "bad JSON fixture: " << parsed.error().to_string() << "\n" << text;
    return JsonValue();
  }
  return std::move(*parsed);
}

}  // namespace mivora::test_support
