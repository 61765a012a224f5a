
#include <vector>

#include "core/unicode_text.h"
#include "generators/escaping.h"
#include "generators/export_dialog.h"
#include "generators/export_scripts.h"
#include "generators/js_value_writer.h"
#include "generators/list_gen_support.h"

namespace mivora {

namespace {

using listgen::list_member;
using listgen::text_member;
using listgen::text_or;

using Script = listgen::IndentedText;

std::string replace_char(std::string text, char from, char to) {
  for (char& c : text)
    if (c == from) c = to;
  return text;
}

// The `sensitive` flag of a select condition as a script expression. A JSON boolean is its
// own literal and the texts "true" and "false" keep their meaning; any other text is sent as
// a quoted string, so a payload text can never become a bare identifier in the script.
// Absent (or of another kind): true.
std::string sensitive_expression(const JsonValue& filter) {
  const JsonValue* sensitive = filter.get("sensitive");
  if (!sensitive) return "true";
  if (sensitive->is_bool()) return sensitive->as_bool() ? "true" : "false";
  if (const std::string* text = sensitive->get_string()) {
    if (*text == "true" || *text == "false") return *text;
    return js_value_text(*sensitive);
  }
  return "true";
}

std::string ordering_text(std::span<const JsonValue> sort_entries) {
  std::vector<std::string> entries;
  for (const JsonValue& entry : sort_entries)
    entries.push_back("{ order_column: " + listgen::quoted(text_or(entry, "column", "")) +
                      ", order_direction: " + listgen::quoted(text_or(entry, "direction", "asc")) + " }");
  return listgen::join(entries, ", ");
}

std::string export_script(const JsonValue& page, bool metronic) {
  const std::string page_id = text_or(page, "pageId", "");
  // Payload texts that land inside the script's string literals.
  const std::string api_path = js_string_escape(text_or(page, "apiPath", page_id));
  const JsonValue* features_member = page.get("exportFeatures");
  const JsonValue& features = features_member ? *features_member : json_null();
  const std::string filename = js_string_escape(text_or(features, "filename", page_id + "-export"));
  const std::span<const JsonValue> filters = list_member(features, "filters");
  const std::string conditions = write_export_filter_conditions(filters);
  const std::string ordering = ordering_text(list_member(features, "defaultSort"));
  const std::string init = generate_init_export_filters_js(filters);
  const std::string auth_headers = "headers: (window.Auth && Auth.authHeaders) ? Auth.authHeaders() : {},";

  Script s;
  s.add(0, "/**");
  s.add(0, " * ========================================");
  s.add(0, " * EXPORT DATA");
  s.add(0, " * ========================================");
  s.add(0, " */");
  if (metronic) {
    s.add(0, "var _exportModal = null;");
    s.add(0, "var _exportCompleteModal = null;");
  }
  s.add(0, "var _exportPollInterval = null;");
  s.blank();
  if (!init.empty()) {
    s.out += init;
    s.blank();
  }

  s.add(0, "function exportData() {");
  if (metronic) {
    s.add(4, "if (!_exportModal) {");
    s.add(8, "_exportModal = new bootstrap.Modal(document.getElementById('kt_" + page_id + "_export_modal'));");
    s.add(4, "}");
    s.add(4, "_exportModal.show();");
  } else {
    s.add(4, "$('#" + page_id + "-export-modal').addClass('visible');");
  }
  s.add(0, "}");
  s.blank();

  if (!metronic) {
    s.add(0, "function closeExportModal() {");
    s.add(4, "$('#" + page_id + "-export-modal').removeClass('visible');");
    s.add(0, "}");
    s.blank();
  }

  s.add(0, "function _buildExportBody() {");
  s.add(4, "var _body = { format: 'xlsx', filename: '" + filename + "' };");
  s.add(4, "var _conditions = [];");
  s.blank();
  s.out += conditions;
  s.add(4, "if (_conditions.length > 0) {");
  s.add(8, "_body.where = { logic: 'AND', conditions: _conditions };");
  s.add(4, "}");
  s.blank();
  if (!ordering.empty()) s.add(4, "_body.order_columns = [" + ordering + "];");
  s.blank();
  s.add(4, "return _body;");
  s.add(0, "}");
  s.blank();

  s.add(0, "function _submitExport() {");
  s.add(4, "var _body = _buildExportBody();");
  s.add(4, metronic ? "_exportModal.hide();" : "closeExportModal();");
  s.add(4, "showLoading(true);");
  s.blank();
  s.add(4, "$.ajax({");
  s.add(8, "url: API_BASE_URL + '/" + api_path + "/export',");
  s.add(8, "type: 'POST',");
  s.add(8, "contentType: 'application/json',");
  s.add(8, auth_headers);
  s.add(8, "data: JSON.stringify(_body),");
  s.add(8, "success: function(response) {");
  s.add(12, "if (response.success) {");
  s.add(16, "_pollExportStatus(response.data.job_id);");
  s.add(12, "} else {");
  s.add(16, "showLoading(false);");
  s.add(16, "Swal.fire('Error', response.message || 'Failed to start export.', 'error');");
  s.add(12, "}");
  s.add(8, "},");
  s.add(8, "error: function(xhr) {");
  s.add(12, "showLoading(false);");
  s.add(12, "var msg = (xhr.responseJSON && xhr.responseJSON.message) || 'Failed to start export. Ensure the server is running.';");
  s.add(12, "Swal.fire('Error', msg, 'error');");
  s.add(8, "}");
  s.add(4, "});");
  s.add(0, "}");
  s.blank();

  s.add(0, "function _pollExportStatus(jobId) {");
  s.add(4, "var _pollCount = 0;");
  s.add(4, "var _maxPolls = 120;");
  s.blank();
  s.add(4, "_exportPollInterval = setInterval(function() {");
  s.add(8, "_pollCount++;");
  s.add(8, "if (_pollCount > _maxPolls) {");
  s.add(12, "clearInterval(_exportPollInterval);");
  s.add(12, "showLoading(false);");
  s.add(12, "Swal.fire('Timeout', 'Export timeout after 4 minutes.', 'error');");
  s.add(12, "return;");
  s.add(8, "}");
  s.blank();
  s.add(8, "$.ajax({ url: API_BASE_URL + '/" + api_path + "/export-status?job_id=' + jobId, " +
               auth_headers + " success: function(response) {");
  s.add(12, "if (!response.success) {");
  s.add(16, "clearInterval(_exportPollInterval);");
  s.add(16, "showLoading(false);");
  s.add(16, "Swal.fire('Error', response.message || 'Export failed.', 'error');");
  s.add(16, "return;");
  s.add(12, "}");
  s.blank();
  s.add(12, "var _status = response.data.status;");
  s.add(12, "if (_status === 'completed') {");
  s.add(16, "clearInterval(_exportPollInterval);");
  s.add(16, "showLoading(false);");
  s.add(16, "_showExportComplete(jobId, response.data.total_rows);");
  s.add(12, "} else if (_status === 'failed') {");
  s.add(16, "clearInterval(_exportPollInterval);");
  s.add(16, "showLoading(false);");
  s.add(16, "Swal.fire('Export Failed', response.data.error || 'An error occurred during export.', 'error');");
  s.add(12, "}");
  s.add(8, "} }).fail(function() {");
  s.add(12, "clearInterval(_exportPollInterval);");
  s.add(12, "showLoading(false);");
  s.add(12, "Swal.fire('Error', 'Failed to check export status.', 'error');");
  s.add(8, "});");
  s.add(4, "}, 2000);");
  s.add(0, "}");
  s.blank();

  s.add(0, "function _showExportComplete(jobId, totalRows) {");
  s.add(4, "var _downloadUrl = API_BASE_URL + '/" + api_path + "/export-download?job_id=' + jobId;");
  s.add(4, "var _dlLink = document.getElementById('export-download-link');");
  s.add(4, "_dlLink.href = _downloadUrl;");
  s.add(4, "document.getElementById('export-download-info').textContent = (totalRows || 0) + ' rows berhasil di-export';");
  s.blank();
  s.add(4, "_dlLink.onclick = function() {");
  if (metronic)
    s.add(8, "setTimeout(function() { _exportCompleteModal.hide(); }, 500);");
  else
    s.add(8, "setTimeout(function() { $('#" + page_id + "-export-complete').removeClass('visible'); }, 500);");
  s.add(4, "};");
  s.blank();
  if (metronic) {
    s.add(4, "if (!_exportCompleteModal) {");
    s.add(8, "_exportCompleteModal = new bootstrap.Modal(document.getElementById('kt_" + page_id + "_export_complete'));");
    s.add(4, "}");
    s.add(4, "_exportCompleteModal.show();");
  } else {
    s.add(4, "$('#" + page_id + "-export-complete').addClass('visible');");
  }
  s.add(0, "}");
  return s.out;
}

bool has_export_features(const JsonValue& page) {
  const JsonValue* features = page.get("exportFeatures");
  return features && is_truthy(*features);
}

}  // namespace

std::string write_export_filter_conditions(std::span<const JsonValue> filters) {
  Script s;
  for (const JsonValue& filter : filters) {
    const std::string name = text_or(filter, "name", "");
    const std::string* type = text_member(filter, "type");
    const std::string operator_text = text_or(filter, "operator", "=");
    const std::string id = export_filter_element_id(name);
    const std::string variable = "_ef_" + replace_char(name, '-', '_');
    const std::string lowered = js_string_escape(unicode_lower(operator_text));

    if (type && *type == "select") {
      s.add(4, "// Filter: " + name + " (select)");
      s.add(4, "var " + variable + " = document.getElementById('" + id + "').value;");
      s.add(4, "if (" + variable + ") {");
      s.add(8, "_conditions.push({ key: '" + name + "', operator: '=', value: " + variable +
                   ", sensitive: " + sensitive_expression(filter) + " });");
    } else if (lowered == "like") {
      s.add(4, "// Filter: " + name + " (text, LIKE)");
      s.add(4, "var " + variable + " = document.getElementById('" + id + "').value.trim();");
      s.add(4, "if (" + variable + ") {");
      s.add(8, "_conditions.push({ key: '" + name + "', operator: 'like', value: '%' + " + variable +
                   " + '%', sensitive: false });");
    } else {
      s.add(4, "// Filter: " + name + " (text, " + js_comment_escape(operator_text) + ")");
      s.add(4, "var " + variable + " = document.getElementById('" + id + "').value.trim();");
      s.add(4, "if (" + variable + ") {");
      s.add(8, "_conditions.push({ key: '" + name + "', operator: '" + lowered + "', value: " +
                   variable + ", sensitive: false });");
    }
    s.add(4, "}");
    s.blank();
  }
  return s.out;
}

std::string generate_export_js_metronic(const JsonValue& page) { return export_script(page, true); }
std::string generate_export_js_basic(const JsonValue& page) { return export_script(page, false); }

std::string generate_export_js(MarkupStyle style, const JsonValue& page) {
  if (!has_export_features(page)) return "";
  return style == MarkupStyle::Metronic ? generate_export_js_metronic(page)
                                        : generate_export_js_basic(page);
}

}  // namespace mivora
