#include "generators/escaping.h"
#include "generators/export_dialog.h"
#include "generators/export_scripts.h"
#include "generators/js_value_writer.h"
#include "generators/list_gen_support.h"

namespace mivora {

namespace {

using Script = listgen::IndentedText;

void add_lookup_block(Script& s, const JsonValue& filter) {
  const JsonValue* source = filter.get("dataSource");
  const JsonValue* select = source->get("select");
  const JsonArray no_columns;
  const JsonArray& columns = select && select->is_array() ? select->as_array() : no_columns;

  // The lookup's columns are back-end names, read from each row the way any payload key is.
  const std::string* first = columns.size() >= 1 ? columns[0].get_string() : nullptr;
  const std::string value = js_member_access(first ? *first : "id");
  const std::string* second = columns.size() >= 2 ? columns[1].get_string() : nullptr;
  const std::string text = second ? js_member_access(*second) : value;

  s.add(4, "// Load options for " + js_comment_escape(listgen::text_or(filter, "label", "")) + " from API");
  s.add(4, "$.ajax({");
  s.add(8, "url: API_BASE_URL + '/" + js_string_escape(listgen::text_or(*source, "resource", "")) + "/lookup',");
  s.add(8, "type: 'POST',");
  s.add(8, "contentType: 'application/json',");
  s.add(8, "headers: (window.Auth && Auth.authHeaders) ? Auth.authHeaders({ 'x-request-mode': 'static' }) : { 'x-request-mode': 'static' },");
  s.add(8, "data: JSON.stringify({ select: " + js_value_text(JsonValue(columns)) + " }),");
  s.add(8, "success: function(response) {");
  s.add(12, "var data = response.data || response;");
  s.add(12, "var options = '<option value=\"\"></option>';");
  s.add(12, "data.forEach(function(item) {");
  // Lookup rows are data from the back end: escape them before they become markup.
  s.add(16, "options += '<option value=\"' + escapeHtml(String(item" + value +
                ")) + '\">' + escapeHtml(String(item" + text + ")) + '</option>';");
  s.add(12, "});");
  s.add(12, "$('#" + export_filter_element_id(listgen::text_or(filter, "name", "")) + "').html(options).select2({");
  s.add(16, "width: '100%',");
  s.add(16, "placeholder: '-- Select --',");
  s.add(16, "allowClear: true");
  s.add(12, "});");
  s.add(8, "}");
  s.add(4, "});");
  s.add(0, "");
}

}  // namespace

std::vector<const JsonValue*> api_select_fields(std::span<const JsonValue> items) {
  std::vector<const JsonValue*> selected;
  for (const JsonValue& item : items) {
    const std::string* type = string_member(item, "type");
    const JsonValue* source = item.get("dataSource");
    const std::string* source_type = source ? string_member(*source, "type") : nullptr;
    if (type && *type == "select" && source_type && *source_type == "api") selected.push_back(&item);
  }
  return selected;
}

std::string generate_init_export_filters_js(std::span<const JsonValue> filters) {
  const std::vector<const JsonValue*> api_filters = api_select_fields(filters);
  if (api_filters.empty()) return "";
  Script s;
  s.add(0, "function _initExportFilters() {");
  for (const JsonValue* filter : api_filters) add_lookup_block(s, *filter);
  s.add(0, "}");
  return s.out;
}

}  // namespace mivora
