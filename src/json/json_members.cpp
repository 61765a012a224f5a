#include "json/json_members.h"

namespace mivora {

std::optional<std::int64_t> integer_member(const JsonValue& value, std::string_view key) {
  std::int64_t n = 0;
  const JsonValue* m = value.get(key);
  if (m && m->fits_int64(&n)) return n;
  return std::nullopt;
}

}  // namespace mivora
