/*
 * Reads list-column settings from payload JSON. The status views refer to the config's own
 * strings, so a ReadonlyView must not outlive that config.
 */
#include "generators/list_gen_support.h"

namespace mivora::listgen {

std::string_view column_key(const JsonValue& field) {
  // A text `tableField` wins even when it is empty.
  if (const std::string* table_field = string_member(field, "tableField")) return *table_field;
  return text_member(field, "name");
}

ReadonlyView read_readonly_config(const JsonValue& config) {
  ReadonlyView view{text_member(config, "status_field", "status"), {}};
  for (const JsonValue& item : array_member(config, "readonly_statuses"))
    if (const std::string* text = item.get_string()) view.statuses.push_back(*text);
  return view;
}

}  // namespace mivora::listgen
