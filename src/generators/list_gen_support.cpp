#include "generators/list_gen_support.h"

namespace mivora::listgen {

std::string_view column_key(const JsonValue& field) {
  if (const std::string* table_field = string_member(field, "tableField")) return *table_field;
  return text_member(field, "name");
}

ReadonlyView read_readonly_config(const JsonValue& config) {
  ReadonlyView view{text_member(config, "status_field", "status"), {}};
  for (const JsonValue& item : array_member(config, "readonly_statuses"))
    if (const std::string* text = item.get_string()) view.statuses.push_back(*text);
  return view;
}

std::string join(const std::vector<std::string>& parts, std::string_view separator) {
  std::string out;
  for (std::size_t i = 0; i < parts.size(); ++i) {
    if (i) out += separator;
    out += parts[i];
  }
  return out;
}

std::string replace_all(std::string text, std::string_view from, std::string_view to) {
  for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
    text.replace(at, from.size(), to);
  return text;
}

}  // namespace mivora::listgen
