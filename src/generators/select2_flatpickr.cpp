#include "generators/select2_flatpickr.h"

#include <vector>

#include <fmt/format.h>

#include "generators/escaping.h"
#include "generators/field_reading.h"
#include "generators/line_list.h"

namespace mivora {

using namespace form_support;

namespace {

// The Select2 options shared by both blocks; a required select gets no clear button and
// always shows its search box.
void add_select2_options(LineList& lines, std::size_t indent, bool required) {
  lines.add(indent, "tabindex: 0,");
  lines.add(indent, "width: '100%',");
  if (!required) {
    lines.add(indent, "placeholder: '-- Select --',");
    lines.add(indent, "allowClear: true");
  } else {
    lines.add(indent, "minimumResultsForSearch: 0");
  }
}

void add_static_block(LineList& lines, const std::string& id, bool required) {
  lines.add(4, fmt::format("$('#{}').select2({{", id));
  add_select2_options(lines, 8, required);
  lines.add(4, "});");
}

void add_lookup_block(LineList& lines, const JsonValue& field, const std::string& id, bool required) {
  const JsonValue& source = member_of(field, "dataSource");
  std::vector<std::string> columns;
  if (const JsonArray* select = member_of(source, "select").get_array())
    for (const JsonValue& column : *select)
      if (const std::string* s = column.get_string()) columns.push_back("\"" + js_string_escape(*s, '"') + "\"");

  lines.add(4, fmt::format("// Load options dari API untuk #{}", id));
  lines.add(4, "$.ajax({");
  const std::string resource = js_quote_escape(JsonValue(member_text(source, "resource")));
  lines.add(8, fmt::format("url: API_BASE_URL + '/{}/lookup',", resource));
  lines.add(8, "type: 'POST',");
  lines.add(8, "contentType: 'application/json',");
  lines.add(8,
            "headers: (window.Auth && Auth.authHeaders) ? Auth.authHeaders({ 'x-request-mode': 'static' }) : { "
            "'x-request-mode': 'static' },");
  if (columns.empty()) lines.add(8, "data: JSON.stringify({}),");
  else lines.add(8, fmt::format("data: JSON.stringify({{ select: [{}] }}),", fmt::join(columns, ", ")));
  lines.add(8, "success: function(response) {");
  lines.add(12, "var data = response.data || response;");
  lines.add(12, required ? "var options = '';" : R"(var options = '<option value="">-- Select --</option>';)");
  lines.add(12, "data.forEach(function(item) {");
  // Lookup items are back-end data: escaped before they become markup.
  lines.add(16, R"(options += '<option value="' + escapeHtml(item.id) + '">' + escapeHtml(item.text) + '</option>';)");
  lines.add(12, "});");
  lines.add(12, fmt::format("$('#{}').html(options).select2({{", id));
  add_select2_options(lines, 16, required);
  lines.add(12, "});");
  lines.add(8, "}");
  lines.add(4, "});");
}

void add_flatpickr_block(LineList& lines, const JsonValue& field) {
  const std::string id = field_element_id(field);
  const std::string* date_format = member_of(field, "dateFormat").get_string();
  const std::string alt = (date_format && *date_format == "yyyy-mm-dd") ? "Y-m-d" : "d/m/Y";
  lines.add(4, fmt::format("flatpickr('#{}', {{", id));
  if (type_is(field, "date")) {
    lines.add(8, "dateFormat: 'Y-m-d',");
    lines.add(8, "altInput: true,");
    lines.add(8, fmt::format("altFormat: '{}',", alt));
    lines.add(8, "allowInput: true");
  } else if (type_is(field, "time")) {
    lines.add(8, "enableTime: true,");
    lines.add(8, "noCalendar: true,");
    lines.add(8, "dateFormat: 'H:i',");
    lines.add(8, "time_24hr: true,");
    lines.add(8, "allowInput: true");
  } else {
    lines.add(8, "dateFormat: 'Y-m-d H:i',");
    lines.add(8, "altInput: true,");
    lines.add(8, fmt::format("altFormat: '{} H:i',", alt));
    lines.add(8, "enableTime: true,");
    lines.add(8, "time_24hr: true,");
    lines.add(8, "allowInput: true");
  }
  lines.add(4, "});");
}

}  // namespace

std::string generate_select2_init_js(std::span<const JsonValue> fields) {
  LineList lines;
  for (const JsonValue& field : fields) {
    if (!field.is_object() || !type_is(field, "select") || has_editor_mode(field, "hidden")) continue;
    if (lines.empty()) lines.add(0, "function initFormSelect2() {");
    const std::string id = field_element_id(field);
    const bool required = is_truthy(member_of(field, "required"));
    if (has_data_source_type(field, "api")) add_lookup_block(lines, field, id, required);
    else add_static_block(lines, id, required);
    lines.add_empty();
  }
  if (lines.empty()) return {};
  lines.add(0, "}");
  return lines.joined();
}

std::string generate_flatpickr_init_js(std::span<const JsonValue> fields) {
  LineList lines;
  for (const JsonValue& field : fields) {
    if (!type_is(field, "date") && !type_is(field, "time") && !type_is(field, "timestamp")) continue;
    if (lines.empty()) lines.add(0, "function initFormFlatpickr() {");
    add_flatpickr_block(lines, field);
    lines.add_empty();
  }
  if (lines.empty()) return {};
  lines.add(0, "}");
  return lines.joined();
}

}  // namespace mivora
