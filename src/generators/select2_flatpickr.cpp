#include "generators/select2_flatpickr.h"

#include "generators/field_reading.h"
#include "generators/text_builder.h"

namespace mivora {

using namespace form_support;

namespace {

// What every Select2 list of the form is set up with beside the field's own options.
struct ListSettings {
  bool required;
  std::string_view dropdown_parent;  // the id of the dialog the lists open in, or ""
};

// The Select2 options shared by both blocks; a required select gets no clear button and
// always shows its search box.
void add_select2_options(TextBuilder& b, std::size_t indent, const ListSettings& list) {
  b.line(indent, "tabindex: 0,");
  b.line(indent, "width: '100%',");
  if (!list.required) {
    b.line(indent, "placeholder: '-- Select --',");
    b.line(indent, "allowClear: true");
  } else {
    b.line(indent, "minimumResultsForSearch: 0");
  }
  if (list.dropdown_parent.empty()) return;
  // Opened on the page body, the list's search box is outside the dialog, and the dialog's
  // focus trap takes the focus back from it: typing and arrow keys would go to the form.
  b.add(',');
  b.line(indent, "dropdownParent: $('#", js_text(list.dropdown_parent), "')");
}

void add_static_block(TextBuilder& b, std::string_view id, const ListSettings& list) {
  b.line(4, "$('#", id, "').select2({");
  add_select2_options(b, 8, list);
  b.line(4, "});");
}

void add_lookup_block(TextBuilder& b, const JsonValue& field, std::string_view id, const ListSettings& list) {
  const JsonValue& source = member_or_null(field, "dataSource");
  b.line(4, "// Load options dari API untuk #", id);
  b.line(4, "$.ajax({");
  b.line(8, "url: API_BASE_URL + '/", js_text(text_member(source, "resource")), "/lookup',");
  b.line(8, "type: 'POST',");
  b.line(8, "contentType: 'application/json',");
  b.line(8,
         "headers: (window.Auth && Auth.authHeaders) ? Auth.authHeaders({ 'x-request-mode': 'static' }) : { "
         "'x-request-mode': 'static' },");
  b.line(8, "data: JSON.stringify(");
  bool first = true;
  for (const JsonValue& column : array_member(source, "select")) {
    const std::string* name = column.get_string();
    if (!name) continue;
    b.add(first ? "{ select: [\"" : ", \"", js_text(*name, '"'), '"');
    first = false;
  }
  b.add(first ? "{})," : "] }),");
  b.line(8, "success: function(response) {");
  b.line(12, "var data = response.data || response;");
  b.line(12, list.required ? "var options = '';" : R"(var options = '<option value="">-- Select --</option>';)");
  b.line(12, "data.forEach(function(item) {");
  // Lookup items are back-end data: escaped before they become markup.
  b.line(16, R"(options += '<option value="' + escapeHtml(item.id) + '">' + escapeHtml(item.text) + '</option>';)");
  b.line(12, "});");
  b.line(12, "$('#", id, "').html(options).select2({");
  add_select2_options(b, 16, list);
  b.line(12, "});");
  b.line(8, "}");
  b.line(4, "});");
}

// How the picker takes input: typed into its visible input, or, for a read-only field, not
// at all. Of a read-only field only the hidden input carries `readonly`; flatpickr draws the
// visible one anew, and opens its calendar on a click, on focus and on Enter.
void add_input_settings(TextBuilder& b, bool readonly) {
  if (!readonly) {
    b.line(8, "allowInput: true");
    return;
  }
  b.block(R"JS(        // Read-only: its visible input takes no typing and opens no calendar (nor a phone's
        // own date picker in its place); what Enter in the input still opens closes at once.
        allowInput: false,
        clickOpens: false,
        disableMobile: true,
        onOpen: function (selectedDates, dateStr, picker) {
            picker.close();
        })JS");
}

// `type` is the field's own: "date", "time" or "timestamp".
void add_flatpickr_block(TextBuilder& b, const FieldView& f, std::string_view type) {
  const std::string_view alt = text_member(f.json, "dateFormat") == "yyyy-mm-dd" ? "Y-m-d" : "d/m/Y";
  b.line(4, "flatpickr('#", f.id, "', {");
  if (type == "date") {
    b.line(8, "dateFormat: 'Y-m-d',");
    b.line(8, "altInput: true,");
    b.line(8, "altFormat: '", alt, "',");
  } else if (type == "time") {
    b.block(R"JS(        enableTime: true,
        noCalendar: true,
        dateFormat: 'H:i',
        time_24hr: true,)JS");
  } else {
    b.line(8, "dateFormat: 'Y-m-d H:i',");
    b.line(8, "altInput: true,");
    b.line(8, "altFormat: '", alt, " H:i',");
    b.line(8, "enableTime: true,");
    b.line(8, "time_24hr: true,");
  }
  add_input_settings(b, draws_readonly(f.json));
  b.line(4, "});");
}

}  // namespace

void generate_select2_init_js(std::string& out, std::span<const FieldView> fields, std::string_view dropdown_parent) {
  TextBuilder b(out);
  for (const FieldView& f : fields) {
    const JsonValue& field = f.json;
    if (!field.is_object() || !f.type_is("select") || f.has_editor_mode("hidden")) continue;
    if (b.empty()) b.line(0, "function initFormSelect2() {");
    const std::string& id = f.id;
    const ListSettings list{truthy_member(field, "required"), dropdown_parent};
    if (has_data_source_type(field, "api")) add_lookup_block(b, field, id, list);
    else add_static_block(b, id, list);
    b.blank();
  }
  if (!b.empty()) b.line(0, "}");
}

void generate_flatpickr_init_js(std::string& out, std::span<const FieldView> fields) {
  TextBuilder b(out);
  for (const FieldView& f : fields) {
    const std::string* type = f.type;
    if (!type || (*type != "date" && *type != "time" && *type != "timestamp")) continue;
    if (b.empty()) b.line(0, "function initFormFlatpickr() {");
    add_flatpickr_block(b, f, *type);
    b.blank();
  }
  if (!b.empty()) b.line(0, "}");
}

std::string generate_select2_init_js(std::span<const JsonValue> fields, std::string_view dropdown_parent) {
  std::string out;
  generate_select2_init_js(out, field_views(fields), dropdown_parent);
  return out;
}

std::string generate_flatpickr_init_js(std::span<const JsonValue> fields) {
  std::string out;
  generate_flatpickr_init_js(out, field_views(fields));
  return out;
}

}  // namespace mivora
