#pragma once

// Fixtures for the validator tests: payloads written as JSON text, and comparison of whole
// message lists (order matters everywhere in the validator).

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../support/json_fixture.h"
#include "json/json_value.h"
#include "validator/payload_validator.h"

namespace mivora::testing {

using Messages = std::vector<std::string>;

inline JsonValue parse(const std::string& text) { return test_support::parse_fixture(text); }

inline const char* VALID_APP_CONFIG =
    R"({"appName":"Shop","appCode":"shop","plugin":"vanilla-js-basic","apiBaseUrl":"http://localhost/api"})";

// A payload with a valid appConfig, the given pages and any further top-level members
// (written as JSON members without braces, e.g. "\"navigation\": null").
inline JsonValue payload_with_pages(const std::string& pages_json, const std::string& extra = "") {
  std::string text = std::string("{\"appConfig\":") + VALID_APP_CONFIG + ",\"pages\":" + pages_json;
  if (!extra.empty()) text += "," + extra;
  text += "}";
  return parse(text);
}

inline ValidationResult validate_pages_json(const std::string& pages_json, const std::string& extra = "",
                                            ValidationScope scope = ValidationScope::App) {
  return validate_payload(payload_with_pages(pages_json, extra), scope);
}

// One case of a message table: an input and the exact errors and warnings it must give.
struct MessageCase {
  std::string name;
  std::string input;
  Messages errors;
  Messages warnings;
};

inline void expect_messages(const ValidationResult& r, const MessageCase& c) {
  SCOPED_TRACE(c.name);
  EXPECT_EQ(r.errors, c.errors);
  EXPECT_EQ(r.warnings, c.warnings);
  EXPECT_EQ(r.is_valid, c.errors.empty());
}

}  // namespace mivora::testing
