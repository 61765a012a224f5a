#include "generators/form_layout.h"

#include <string_view>
#include <vector>

#include "generators/field_reading.h"
#include "generators/form_group.h"
#include "generators/text_builder.h"

namespace mivora {

namespace {

// The field names a `fieldRows` entry lists. An object row lists the strings of its `fields`;
// an array row lists one name per element (strings, objects by their `name`, anything else
// as the empty name, which still takes a grid column).
std::vector<std::string_view> row_names(const JsonValue& row) {
  std::vector<std::string_view> names;
  if (row.is_object()) {
    for (const JsonValue& name : array_member(row, "fields"))
      if (const std::string* s = name.get_string()) names.push_back(*s);
  } else if (const JsonArray* cells = row.get_array()) {
    for (const JsonValue& cell : *cells) {
      if (const std::string* s = cell.get_string()) names.push_back(*s);
      else names.push_back(text_member(cell, "name"));
    }
  }
  return names;
}

// When a name repeats, the last field of that name is the one drawn.
const JsonValue* field_named(std::span<const JsonValue> fields, std::string_view name) {
  for (std::size_t i = fields.size(); i-- > 0;)
    if (const std::string* own = string_member(fields[i], "name"); own && *own == name) return &fields[i];
  return nullptr;
}

void grid_layout(std::string& out, MarkupStyle style, std::span<const JsonValue> fields, const JsonArray& rows) {
  for (const JsonValue& row : rows) {
    const std::vector<std::string_view> names = row_names(row);
    if (names.empty()) continue;
    if (style == MarkupStyle::Metronic) out += "<div class=\"row\">\n";
    else
      TextBuilder(out).add("<div class=\"form-grid\" style=\"grid-template-columns: repeat(", names.size(),
                           ", 1fr);\">\n");
    for (std::string_view name : names) {
      const JsonValue* field = field_named(fields, name);
      if (!field) continue;
      // A hidden input takes no column in the metronic row.
      const bool column = style == MarkupStyle::Metronic && !form_support::has_editor_mode(*field, "hidden");
      if (column) out += "<div class=\"col\">";
      generate_field_html(out, style, *field, false);
      out += column ? "</div>\n" : "\n";
    }
    out += "</div>\n";
  }
}

}  // namespace

void generate_fields_html(std::string& out, MarkupStyle style, std::span<const JsonValue> fields, bool horizontal) {
  if (style == MarkupStyle::Basic) out += "<div class=\"form-section\">\n";
  for (std::size_t i = 0; i < fields.size(); ++i) {
    if (i > 0) out += '\n';
    generate_field_html(out, style, fields[i], horizontal);
  }
  out += style == MarkupStyle::Metronic ? "\n" : "\n</div>\n";
}

void generate_form_fields_html(std::string& out, MarkupStyle style, const JsonValue& page, bool horizontal) {
  const std::span<const JsonValue> fields = array_member(page, "fields");
  const JsonArray* rows = member_or_null(page, "fieldRows").get_array();
  if (horizontal || !rows || rows->empty()) return generate_fields_html(out, style, fields, horizontal);
  grid_layout(out, style, fields, *rows);
}

std::string generate_form_fields_html(MarkupStyle style, const JsonValue& page, bool horizontal) {
  std::string out;
  generate_form_fields_html(out, style, page, horizontal);
  return out;
}

}  // namespace mivora
