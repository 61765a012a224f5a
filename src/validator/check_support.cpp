/*
 * Implements the shared helpers that merge check messages and turn JSON values into message text
 * or range decisions.
 */
#include "validator/check_support.h"

#include <fmt/format.h>

#include "json/json_writer.h"

namespace mivora {

void CheckMessages::append(CheckMessages&& other) {
  // Moves the other's errors and warnings after the existing ones, keeping their order; the
  // moved-from strings stay in other.
  for (auto& e : other.errors) errors.push_back(std::move(e));
  for (auto& w : other.warnings) warnings.push_back(std::move(w));
}

bool integer_in_range(const JsonValue& v, std::int64_t min, std::int64_t max) {
  auto i = v.int64_value();
  // Any value for which int64_value gives no signed integer fails, whatever its range.
  return i && *i >= min && *i <= max;
}

std::string integer_text(const JsonValue& v) {
  if (v.is_unsigned()) return fmt::format("{}", v.as_unsigned());
  if (v.is_signed()) return fmt::format("{}", v.as_signed());
  return compact_json(v);
}

std::string compact_json(const JsonValue& v) { return to_json(v); }

std::string name_text(const JsonValue& field) {
  const std::string* name = string_member(field, "name");
  return name ? *name : std::string("?");
}

std::string page_label(const JsonValue& page, std::size_t index) {
  if (const std::string* id = string_member(page, "pageId")) return *id;
  return fmt::format("page[{}]", index);
}

}  // namespace mivora
