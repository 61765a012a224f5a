#include "generators/select_options.h"

#include "generators/escaping.h"
#include "generators/field_reading.h"

namespace mivora::form_support {

std::vector<SelectOption> static_select_options(const JsonValue& field) {
  std::vector<SelectOption> options;
  if (!has_data_source_type(field, "static")) return options;
  const JsonArray* items = member_of(member_of(field, "dataSource"), "options").get_array();
  if (!items) return options;
  for (const JsonValue& item : *items)
    options.push_back({html_escape(json_display_text(member_of(item, "value"))),
                       html_escape(json_display_text(member_of(item, "text")))});
  return options;
}

}  // namespace mivora::form_support
