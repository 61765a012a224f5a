/*
 * Writes a select's option lines: an empty choice unless required, then, for a static source, each
 * option's escaped value and caption.
 */
#include "generators/select_options.h"

#include "generators/field_reading.h"

namespace mivora {

void add_select_options(TextBuilder& b, const JsonValue& field, bool required) {
  if (!required) b.line(4, R"(<option value="">-- Select --</option>)");
  // Any other source stops after the empty choice.
  if (!form_support::has_data_source_type(field, "static")) return;
  for (const JsonValue& item : array_member(member_or_null(field, "dataSource"), "options"))
    b.line(4, R"(<option value=")", attribute(member_or_null(item, "value")), R"(">)",
           attribute(member_or_null(item, "text")), "</option>");
}

}  // namespace mivora
