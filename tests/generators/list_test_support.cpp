/*
 * Turns a JSON array fixture into its elements, and fails the calling test when the fixture has
 * any other shape.
 */
#include "list_test_support.h"

namespace mivora::testing_support {

std::vector<JsonValue> json_list(std::string_view text) {
  JsonValue value = json(text);
  if (!value.is_array()) {
    ADD_FAILURE() << "fixture is not an array: " << text;
    return {};
  }
  return value.as_array();
}

}  // namespace mivora::testing_support
