// The function that fills the export dialog's API-backed select filters.

#include "generators/export_dialog.h"
#include "generators/export_scripts.h"
#include "generators/text_builder.h"

namespace mivora {

namespace {

// "var {variable} = item{own} != null ? item{own} : item{fallback};", or just the row's own
// member when the fallback names the same one.
void add_row_member(TextBuilder& b, std::string_view variable, std::string_view own, std::string_view fallback) {
  b.add("                var ", variable, " = item", own);
  if (fallback != own) b.add(" != null ? item", own, " : item", fallback);
  b.add(";\n");
}

void add_lookup_block(std::string& out, const JsonValue& filter, std::string_view dialog_id) {
  const JsonValue& source = member_or_null(filter, "dataSource");
  const JsonValue* select = member(source, "select");
  const JsonValue no_columns = JsonArray{};
  const JsonValue& columns = select && select->is_array() ? *select : no_columns;
  const std::span<const JsonValue> names = columns.as_array();

  // The lookup answers rows of id and text, as it does for every lookup of the page; a back
  // end that answers the `select` columns themselves is read through them. Those columns are
  // back-end names, read from each row the way any payload key is.
  const std::string* first = names.size() >= 1 ? names[0].get_string() : nullptr;
  const std::string* second = names.size() >= 2 ? names[1].get_string() : nullptr;
  const std::string value = js_member_access(first ? std::string_view(*first) : "id");
  const std::string text = second ? js_member_access(*second) : value;

  TextBuilder b(out);
  b.add("    // Load options for ", js_comment(text_member(filter, "label")), " from API\n");
  b.add("    $.ajax({\n");
  b.add("        url: API_BASE_URL + '/", js_text(text_member(source, "resource")), "/lookup',\n");
  out += R"JS(        type: 'POST',
        contentType: 'application/json',
        headers: (window.Auth && Auth.authHeaders) ? Auth.authHeaders({ 'x-request-mode': 'static' }) : { 'x-request-mode': 'static' },
)JS";
  b.add("        data: JSON.stringify({ select: ", js_literal(columns), " }),\n");
  out += R"JS(        success: function(response) {
            var data = response.data || response;
            var options = '<option value=""></option>';
            data.forEach(function(item) {
)JS";
  add_row_member(b, "_value", ".id", value);
  add_row_member(b, "_text", ".text", text);
  // Lookup rows are data from the back end: escape them before they become markup.
  b.add(
      "                options += '<option value=\"' + escapeHtml(_value) + '\">' + escapeHtml(_text) + "
      "'</option>';\n");
  b.add("            });\n");
  b.add("            $('#", export_filter_element_id(text_member(filter, "name")), "').html(options).select2({\n");
  out += R"JS(                width: '100%',
                placeholder: '-- Select --',
                allowClear: true)JS";
  if (!dialog_id.empty()) {
    // Opened on the page body, the list's search box is outside the dialog, whose focus trap
    // takes the focus back from it: what is typed would never filter the list.
    b.add(",\n                dropdownParent: $('#", js_text(dialog_id), "')");
  }
  out += R"JS(
            });
        }
    });

)JS";
}

}  // namespace

std::vector<const JsonValue*> api_select_fields(std::span<const JsonValue> items) {
  std::vector<const JsonValue*> selected;
  for (const JsonValue& item : items)
    if (text_member_is(item, "type", "select") && text_member_is(member_or_null(item, "dataSource"), "type", "api"))
      selected.push_back(&item);
  return selected;
}

void generate_init_export_filters_js(std::string& out, std::span<const JsonValue> filters, std::string_view dialog_id) {
  const std::vector<const JsonValue*> api_filters = api_select_fields(filters);
  if (api_filters.empty()) return;
  out += "function _initExportFilters() {\n";
  for (const JsonValue* filter : api_filters) add_lookup_block(out, *filter, dialog_id);
  out += "}\n";
}

std::string generate_init_export_filters_js(std::span<const JsonValue> filters, std::string_view dialog_id) {
  std::string out;
  generate_init_export_filters_js(out, filters, dialog_id);
  return out;
}

}  // namespace mivora
