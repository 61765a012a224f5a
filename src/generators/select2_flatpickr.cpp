#include "generators/select2_flatpickr.h"

#include "generators/field_reading.h"
#include "generators/text_builder.h"

namespace mivora {

using namespace form_support;

namespace {

// The Select2 options shared by both blocks; a required select gets no clear button and
// always shows its search box.
void add_select2_options(TextBuilder& b, std::size_t indent, bool required) {
  b.line(indent, "tabindex: 0,");
  b.line(indent, "width: '100%',");
  if (!required) {
    b.line(indent, "placeholder: '-- Select --',");
    b.line(indent, "allowClear: true");
  } else {
    b.line(indent, "minimumResultsForSearch: 0");
  }
}

void add_static_block(TextBuilder& b, std::string_view id, bool required) {
  b.line(4, "$('#", id, "').select2({");
  add_select2_options(b, 8, required);
  b.line(4, "});");
}

void add_lookup_block(TextBuilder& b, const JsonValue& field, std::string_view id, bool required) {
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
  b.line(12, required ? "var options = '';" : R"(var options = '<option value="">-- Select --</option>';)");
  b.line(12, "data.forEach(function(item) {");
  // Lookup items are back-end data: escaped before they become markup.
  b.line(16, R"(options += '<option value="' + escapeHtml(item.id) + '">' + escapeHtml(item.text) + '</option>';)");
  b.line(12, "});");
  b.line(12, "$('#", id, "').html(options).select2({");
  add_select2_options(b, 16, required);
  b.line(12, "});");
  b.line(8, "}");
  b.line(4, "});");
}

// `type` is the field's own: "date", "time" or "timestamp".
void add_flatpickr_block(TextBuilder& b, const FieldView& f, std::string_view type) {
  const std::string_view alt = text_member(f.json, "dateFormat") == "yyyy-mm-dd" ? "Y-m-d" : "d/m/Y";
  b.line(4, "flatpickr('#", f.id, "', {");
  if (type == "date") {
    b.line(8, "dateFormat: 'Y-m-d',");
    b.line(8, "altInput: true,");
    b.line(8, "altFormat: '", alt, "',");
    b.line(8, "allowInput: true");
  } else if (type == "time") {
    b.block(R"JS(        enableTime: true,
        noCalendar: true,
        dateFormat: 'H:i',
        time_24hr: true,
        allowInput: true)JS");
  } else {
    b.line(8, "dateFormat: 'Y-m-d H:i',");
    b.line(8, "altInput: true,");
    b.line(8, "altFormat: '", alt, " H:i',");
    b.line(8, "enableTime: true,");
    b.line(8, "time_24hr: true,");
    b.line(8, "allowInput: true");
  }
  b.line(4, "});");
}

}  // namespace

void generate_select2_init_js(std::string& out, std::span<const FieldView> fields) {
  TextBuilder b(out);
  for (const FieldView& f : fields) {
    const JsonValue& field = f.json;
    if (!field.is_object() || !f.type_is("select") || f.has_editor_mode("hidden")) continue;
    if (b.empty()) b.line(0, "function initFormSelect2() {");
    const std::string& id = f.id;
    const bool required = truthy_member(field, "required");
    if (has_data_source_type(field, "api")) add_lookup_block(b, field, id, required);
    else add_static_block(b, id, required);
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

std::string generate_select2_init_js(std::span<const JsonValue> fields) {
  std::string out;
  generate_select2_init_js(out, field_views(fields));
  return out;
}

std::string generate_flatpickr_init_js(std::span<const JsonValue> fields) {
  std::string out;
  generate_flatpickr_init_js(out, field_views(fields));
  return out;
}

}  // namespace mivora
