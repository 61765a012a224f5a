#pragma once

// Reading members of payload objects: the one set of readers the validator, the generators
// and the plugins share. A payload is read leniently: keys match exactly, a member of an
// unexpected JSON type counts as absent, and a value that is not an object has no members,
// so every reader answers with a default instead of failing.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>

#include "json/json_value.h"

namespace mivora {

// The member `key`; nullptr when absent or when `value` is not an object.
inline const JsonValue* member(const JsonValue& value, std::string_view key) { return value.get(key); }

// The member, or JSON null when absent: for readers that go on reading from it.
inline const JsonValue& member_or_null(const JsonValue& value, std::string_view key) {
  const JsonValue* m = value.get(key);
  return m ? *m : json_null();
}

inline bool has_member(const JsonValue& value, std::string_view key) { return value.get(key) != nullptr; }

// The member's text when it is a string; nullptr otherwise (absent and "" are told apart).
inline const std::string* string_member(const JsonValue& value, std::string_view key) {
  const JsonValue* m = value.get(key);
  return m ? m->get_string() : nullptr;
}

// The member's text when it is a string, else `fallback`.
inline std::string_view text_member(const JsonValue& value, std::string_view key, std::string_view fallback = {}) {
  const std::string* text = string_member(value, key);
  return text ? std::string_view(*text) : fallback;
}

// The member is a string equal to `text` (an absent member equals nothing, "" included).
inline bool text_member_is(const JsonValue& value, std::string_view key, std::string_view text) {
  const std::string* own = string_member(value, key);
  return own && *own == text;
}

// The member is exactly the JSON boolean true (the text "true" or the number 1 do not count).
inline bool true_member(const JsonValue& value, std::string_view key) {
  const JsonValue* m = value.get(key);
  return m && m->is_bool() && m->as_bool();
}

// is_truthy of the member; an absent member is false.
inline bool truthy_member(const JsonValue& value, std::string_view key) {
  const JsonValue* m = value.get(key);
  return m && is_truthy(*m);
}

// The member's elements when it is an array, else none.
inline std::span<const JsonValue> array_member(const JsonValue& value, std::string_view key) {
  const JsonValue* m = value.get(key);
  const JsonArray* items = m ? m->get_array() : nullptr;
  return items ? std::span<const JsonValue>(*items) : std::span<const JsonValue>();
}

// A copy of the member whatever its kind, or `fallback` when it is absent.
inline JsonValue member_or(const JsonValue& value, std::string_view key, JsonValue fallback) {
  const JsonValue* m = value.get(key);
  return m ? *m : std::move(fallback);
}

// The member when it is a JSON integer (no fraction or exponent) that fits 64-bit signed.
std::optional<std::int64_t> integer_member(const JsonValue& value, std::string_view key);

}  // namespace mivora
