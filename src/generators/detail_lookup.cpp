#include "generators/detail_lookup.h"

#include "generators/detail_fields.h"
#include "generators/text_builder.h"

namespace mivora {

void generate_detail_lookup_init_js(std::string& out, const JsonValue& detail) {
  TextBuilder b(out);
  // Eight blanks: the statements of the page's start-up block this is pasted into.
  for (const JsonValue* field : detail_lookup_fields(array_member(detail, "fields")))
    b.line(8, "load", pascal(text_member(*field, "name")), "Lookup();");
}

std::string generate_detail_lookup_init_js(const JsonValue& detail) {
  std::string out;
  generate_detail_lookup_init_js(out, detail);
  return out;
}

}  // namespace mivora
