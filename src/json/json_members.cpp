/*
 * Answers a member's 64-bit integer value, or nullopt when it is absent.
 */
#include "json/json_members.h"

namespace mivora {

std::optional<std::int64_t> integer_member(const JsonValue& value, std::string_view key) {
  const JsonValue* m = value.get(key);
  return m ? m->int64_value() : std::nullopt;
}

}  // namespace mivora
