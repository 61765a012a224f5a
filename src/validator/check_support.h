#pragma once

// Small helpers shared by the individual checks, beside the payload readers of
// json/json_members.h: telling values apart the way every check does, and writing values
// into messages.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "json/json_members.h"
#include "json/json_value.h"

namespace mivora {

// What one check contributes: errors and warnings, each in check order.
struct CheckMessages {
  std::vector<std::string> errors;
  std::vector<std::string> warnings;

  void append(CheckMessages&& other);
};

// Absent, or present as null: the checks that treat null as absent use this.
inline bool absent_or_null(const JsonValue* v) { return v == nullptr || v->is_null(); }
// A member found already (nullptr when absent) by the truthiness rule.
inline bool truthy(const JsonValue* v) { return v != nullptr && is_truthy(*v); }
inline bool is_non_empty_string(const JsonValue* v) { return v && v->is_string() && !v->as_string().empty(); }

bool integer_in_range(const JsonValue& v, std::int64_t min, std::int64_t max);
// The decimal text of an integral number (with its minus sign when negative).
std::string integer_text(const JsonValue& v);

// The compact JSON text of a value ("true", "12", "[1,2]").
std::string compact_json(const JsonValue& v);

// A field's or page's name in messages: its `name` when a string, else "?".
std::string name_text(const JsonValue& field);

// The label that names a page in messages: its `pageId` when a string (even empty), else
// "page[{index}]".
std::string page_label(const JsonValue& page, std::size_t index);

}  // namespace mivora
