#include "generators/detail_lookup.h"

#include "core/text_case.h"
#include "generators/detail_fields.h"

namespace mivora {

std::string generate_detail_lookup_init_js(const JsonValue& detail) {
  std::string out;
  for (const JsonValue* field : detail_lookup_fields(detail_section::array_of(detail, "fields"))) {
    if (!out.empty()) out += '\n';
    // Eight blanks: the statements of the page's start-up block this is pasted into.
    out += "        load" + snake_to_pascal(detail_section::text_of(*field, "name")) + "Lookup();";
  }
  return out;
}

}  // namespace mivora
