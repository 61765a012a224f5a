#pragma once

// Looking at template values as JSON: what a page context hands the templates, compared with
// JSON written in a test. Maps come out with their keys in the sorted order the templates see,
// so the expected JSON is sorted the same way (sorted_json).

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "json/json_value.h"
#include "template/engine/value.h"

namespace mivora::test_support {

// None and undefined are null; integers keep their sign as the JSON reader would read them.
inline JsonValue template_value_json(const template_engine::Value& v) {
  namespace te = template_engine;
  switch (v.kind()) {
    case te::ValueKind::Bool: return v.as_bool();
    case te::ValueKind::Int: return v.as_int();
    case te::ValueKind::BigInt: return v.as_big();
    case te::ValueKind::Float: return v.as_float();
    case te::ValueKind::String: return std::string(v.str());
    case te::ValueKind::List: {
      JsonArray items;
      for (const te::Value& item : v.items()) items.push_back(template_value_json(item));
      return items;
    }
    case te::ValueKind::Map: {
      JsonObject members;
      for (const auto& [key, item] : v.map().entries) members.set(std::string(key.str()), template_value_json(item));
      return members;
    }
    default: return JsonValue();
  }
}

// `v` with the members of every object in ascending byte order of their keys.
inline JsonValue sorted_json(const JsonValue& v) {
  if (const JsonArray* items = v.get_array()) {
    JsonArray sorted;
    for (const JsonValue& item : *items) sorted.push_back(sorted_json(item));
    return sorted;
  }
  const JsonObject* members = v.get_object();
  if (!members) return v;
  std::vector<std::pair<std::string, JsonValue>> entries;
  for (const auto& [key, item] : *members) entries.emplace_back(key, sorted_json(item));
  std::sort(entries.begin(), entries.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  JsonObject sorted;
  for (auto& [key, item] : entries) sorted.set(std::move(key), std::move(item));
  return sorted;
}

}  // namespace mivora::test_support
