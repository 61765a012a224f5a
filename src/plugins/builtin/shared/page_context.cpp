/*
 * Keeps a page's entries in a vector searched linearly, so lookups cost a scan but the order of
 * first setting is kept. Each value is held as JSON or as a template value; set chooses by
 * overload, and json, value and text answer only for the kind that was stored. to_template_value
 * turns the whole context into one template map, converting the JSON entries only at that point.
 */
#include "plugins/builtin/shared/page_context.h"

#include "template/template_env.h"

namespace mivora {

namespace te = template_engine;

// Keys are unique because set reuses an existing entry, so the first match is the only one.
PageContext::Entry* PageContext::find(std::string_view key) {
  for (Entry& entry : entries_)
    if (entry.key == key) return &entry;
  return nullptr;
}

const PageContext::Entry* PageContext::find(std::string_view key) const {
  for (const Entry& entry : entries_)
    if (entry.key == key) return &entry;
  return nullptr;
}

void PageContext::set(std::string_view key, JsonValue value) {
  // Replacing the value in place keeps the key's position in the order.
  if (Entry* entry = find(key)) entry->value = std::move(value);
  else entries_.push_back({key, std::move(value)});
}

void PageContext::set(std::string_view key, te::Value value) {
  Entry* entry = find(key);
  if (!entry) {
    entry = &entries_.emplace_back();
    entry->key = key;
  }
  // emplace switches an entry that held JSON over to a template value in place, again keeping its
  // position.
  entry->value.emplace<te::Value>(std::move(value));
}

std::vector<std::string_view> PageContext::keys() const {
  std::vector<std::string_view> keys;
  keys.reserve(entries_.size());
  for (const Entry& entry : entries_) keys.push_back(entry.key);
  return keys;
}

const JsonValue* PageContext::json(std::string_view key) const {
  const Entry* entry = find(key);
  return entry ? std::get_if<JsonValue>(&entry->value) : nullptr;
}

const te::Value* PageContext::value(std::string_view key) const {
  const Entry* entry = find(key);
  return entry ? std::get_if<te::Value>(&entry->value) : nullptr;
}

std::string_view PageContext::text(std::string_view key) const {
  const te::Value* v = value(key);
  // An absent key, a non-text value and an empty text all give the same empty view.
  return v && v->is_string() ? v->str() : std::string_view();
}

te::Value PageContext::to_template_value() const {
  std::vector<std::pair<te::Value, te::Value>> members;
  members.reserve(entries_.size());
  for (const Entry& entry : entries_) {
    // Template values are copied as they are; JSON is converted through the borrowing conversion,
    // so the map points into this context's JSON texts.
    te::Value value = std::holds_alternative<te::Value>(entry.value)
                          ? std::get<te::Value>(entry.value)
                          : json_to_template_value_borrowing(std::get<JsonValue>(entry.value));
    members.emplace_back(te::Value::from_string_view(entry.key), std::move(value));
  }
  return te::Value::from_map(std::move(members));
}

}  // namespace mivora
