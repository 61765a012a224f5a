#include "generators/form_layout.h"

#include <map>
#include <string_view>
#include <vector>

#include <fmt/format.h>

#include "generators/field_reading.h"
#include "generators/form_group.h"

namespace mivora {

using namespace form_support;

namespace {

// The field names a `fieldRows` entry lists. An object row lists the strings of its `fields`;
// an array row lists one name per element (strings, objects by their `name`, anything else
// as the empty name, which still takes a grid column).
std::vector<std::string> row_names(const JsonValue& row) {
  std::vector<std::string> names;
  if (row.is_object()) {
    if (const JsonArray* fields = member_of(row, "fields").get_array())
      for (const JsonValue& name : *fields)
        if (const std::string* s = name.get_string()) names.push_back(*s);
  } else if (const JsonArray* cells = row.get_array()) {
    for (const JsonValue& cell : *cells) {
      if (const std::string* s = cell.get_string()) names.push_back(*s);
      else names.push_back(member_text(cell, "name"));
    }
  }
  return names;
}

// When a name repeats, the last field of that name is the one drawn.
std::map<std::string, const JsonValue*, std::less<>> index_by_name(std::span<const JsonValue> fields) {
  std::map<std::string, const JsonValue*, std::less<>> index;
  for (const JsonValue& field : fields)
    if (const std::string* name = member_of(field, "name").get_string()) index[*name] = &field;
  return index;
}

std::string grid_layout(MarkupStyle style, std::span<const JsonValue> fields, const JsonArray& rows) {
  const auto index = index_by_name(fields);
  std::string out;
  for (const JsonValue& row : rows) {
    const std::vector<std::string> names = row_names(row);
    if (names.empty()) continue;
    if (style == MarkupStyle::Metronic) out += "<div class=\"row\">\n";
    else out += fmt::format("<div class=\"form-grid\" style=\"grid-template-columns: repeat({}, 1fr);\">\n", names.size());
    for (const std::string& name : names) {
      auto found = index.find(name);
      if (found == index.end()) continue;
      const JsonValue& field = *found->second;
      std::string html = generate_field_html(style, field, false);
      // A hidden input takes no column in the metronic row.
      if (style == MarkupStyle::Metronic && !has_editor_mode(field, "hidden"))
        out += "<div class=\"col\">" + html + "</div>\n";
      else
        out += html + "\n";
    }
    out += "</div>\n";
  }
  return out;
}

}  // namespace

std::string generate_fields_html(MarkupStyle style, std::span<const JsonValue> fields, bool horizontal) {
  std::string joined;
  for (std::size_t i = 0; i < fields.size(); ++i) {
    if (i > 0) joined += '\n';
    joined += generate_field_html(style, fields[i], horizontal);
  }
  if (style == MarkupStyle::Metronic) return joined + "\n";
  return "<div class=\"form-section\">\n" + joined + "\n</div>\n";
}

std::string generate_form_fields_html(MarkupStyle style, const JsonValue& page, bool horizontal) {
  const std::span<const JsonValue> fields = page_fields(page);
  const JsonArray* rows = member_of(page, "fieldRows").get_array();
  if (horizontal || !rows || rows->empty()) return generate_fields_html(style, fields, horizontal);
  return grid_layout(style, fields, *rows);
}

}  // namespace mivora
