#include "generators/column_mapping.h"

#include <vector>

#include "generators/escaping.h"
#include "generators/list_gen_support.h"

namespace mivora {

namespace {

// The label sits in a line comment, so a line break in it must not end the comment.
std::string comment_label(const JsonValue& field) {
  if (const std::string* text = string_member(field, "label")) return js_comment_escape(*text);
  return js_comment_escape(listgen::text_or(field, "name", ""));
}

}  // namespace

std::string format_column_mapping(MarkupStyle style, std::span<const JsonValue> table_fields) {
  const bool basic = style == MarkupStyle::Basic;
  std::vector<std::string> lines;
  lines.push_back("const COLUMN_MAPPING = [");
  lines.push_back(basic ? "    null,               // 0: # (row number, not orderable)" : "    null,");
  std::size_t number = 1;
  for (const JsonValue& field : table_fields) {
    std::string line = "    " + listgen::quoted(listgen::column_key(field)) + ",";
    if (basic) line += "    // " + std::to_string(number) + ": " + comment_label(field);
    lines.push_back(std::move(line));
    ++number;
  }
  lines.push_back(basic ? "    null                // Actions (not orderable)" : "    null");
  lines.push_back("];");
  return listgen::join(lines, "\n");
}

}  // namespace mivora
