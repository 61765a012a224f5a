#include "generators/list_gen_support.h"

#include "generators/escaping.h"

namespace mivora::listgen {

std::span<const JsonValue> list_member(const JsonValue& value, std::string_view key) {
  const JsonValue* member = value.get(key);
  if (const JsonArray* list = member ? member->get_array() : nullptr) return *list;
  return {};
}

std::string text_or(const JsonValue& value, std::string_view key, std::string_view fallback) {
  const std::string* text = string_member(value, key);
  return text ? *text : std::string(fallback);
}

std::string column_key(const JsonValue& field) {
  if (const std::string* table_field = string_member(field, "tableField")) return *table_field;
  return text_or(field, "name", "");
}

ReadonlyView read_readonly_config(const JsonValue& config) {
  ReadonlyView view{text_or(config, "status_field", "status"), {}};
  const JsonValue* statuses = config.get("readonly_statuses");
  if (const JsonArray* items = statuses ? statuses->get_array() : nullptr) {
    for (const JsonValue& item : *items)
      if (const std::string* text = item.get_string()) view.statuses.push_back(*text);
  }
  return view;
}

std::string quoted(std::string_view text) {
  std::string out;
  out.reserve(text.size() + 2);
  out += '\'';
  append_js_string_escaped(out, text, '\'');
  out += '\'';
  return out;
}

std::string quoted_list(const std::vector<std::string>& items) {
  std::string out;
  for (std::size_t i = 0; i < items.size(); ++i) {
    if (i) out += ", ";
    out += quoted(items[i]);
  }
  return out;
}

std::string record_member(std::string_view object, std::string_view key) {
  return std::string(object) + "[" + quoted(key) + "]";
}

std::string join(const std::vector<std::string>& parts, std::string_view separator) {
  std::string out;
  for (std::size_t i = 0; i < parts.size(); ++i) {
    if (i) out += separator;
    out += parts[i];
  }
  return out;
}

void IndentedText::add(int indent, std::string_view text) {
  if (!text.empty()) out.append(static_cast<std::size_t>(indent), ' ');
  out += text;
  out += '\n';
}

std::string replace_all(std::string text, std::string_view from, std::string_view to) {
  for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
    text.replace(at, from.size(), to);
  return text;
}

}  // namespace mivora::listgen
