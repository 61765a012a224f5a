/*
 * Parses one complete JSON text into a value and formats its errors with their position.
 */
#include "json/json_reader.h"

#include <fmt/format.h>

#include "json/json_parser.h"

namespace mivora {

std::string JsonError::to_string() const {
  if (line == 0) return message;
  return fmt::format("{} at line {} column {}", message, line, column);
}

Expected<JsonValue, JsonError> parse_json(std::string_view text) {
  json_detail::JsonParser parser(text);
  JsonValue value;
  if (!parser.parse_value(value, 0) || !parser.finish()) return unexpected(parser.take_error());
  return value;
}

}  // namespace mivora
