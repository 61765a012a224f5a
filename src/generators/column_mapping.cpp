/*
 * Emits the COLUMN_MAPPING array: a null for the row-number column, one quoted column key for each
 * table field in table order, and a null for the actions column.
 */
#include "generators/column_mapping.h"

#include "generators/list_columns_basic.h"
#include "generators/list_gen_support.h"
#include "generators/text_builder.h"

namespace mivora {

void format_column_mapping(std::string& out, MarkupStyle style, std::span<const JsonValue* const> table_fields) {
  const bool basic = style == MarkupStyle::Basic;
  TextBuilder b(out);
  b.line(0, "const COLUMN_MAPPING = [");
  b.line(4, basic ? "null,               // 0: # (row number, not orderable)" : "null,");
  // Index 0 is the row-number null, so field columns count from 1; three fields get 1 to 3, and
  // the actions null is index 4.
  std::size_t number = 1;
  for (const JsonValue* field : table_fields) {
    b.line(4, js_quoted(listgen::column_key(*field)), ',');
    // The label sits in a line comment, so a line break in it must not end the comment.
    if (basic) {
      const std::string* label = string_member(*field, "label");
      // Appended to the key's line; without a string label, the field's name is shown.
      b.add("    // ", number, ": ", js_comment(label ? std::string_view(*label) : text_member(*field, "name")));
    }
    ++number;
  }
  b.line(4, basic ? "null                // Actions (not orderable)" : "null");
  b.line(0, "];");
}

std::string format_column_mapping(MarkupStyle style, std::span<const JsonValue> table_fields) {
  std::string out;
  format_column_mapping(out, style, pointers_to(table_fields));
  return out;
}

}  // namespace mivora
