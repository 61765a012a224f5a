// The export script: open the dialog, collect the filter conditions, start the export job,
// poll it and offer the download. Its lines end with a line feed, its last one too.

#include <vector>

#include "core/unicode_text.h"
#include "generators/export_dialog.h"
#include "generators/export_scripts.h"
#include "generators/text_builder.h"

namespace mivora {

namespace {

// The `sensitive` flag of a select condition as a script expression. A JSON boolean is its
// own literal and the texts "true" and "false" keep their meaning; any other text is sent as
// a quoted string, so a payload text can never become a bare identifier in the script.
// Absent (or of another kind): true.
void add_sensitive_expression(TextBuilder& b, const JsonValue& filter) {
  // The flag is read with member rather than member_or_null so that an absent flag can be told
  // apart from a present one. For example, `"sensitive": "no"` reaches js_literal and is written
  // as a quoted string, while `"sensitive": 1` has no string and writes true.
  const JsonValue* sensitive = member(filter, "sensitive");
  if (sensitive && sensitive->is_bool()) return void(b.add(sensitive->as_bool() ? "true" : "false"));
  const std::string* text = sensitive ? sensitive->get_string() : nullptr;
  if (!text || *text == "true") return void(b.add("true"));
  if (*text == "false") return void(b.add("false"));
  b.add(js_literal(*sensitive));
}

// The separator goes before every entry whose address is not the span's first element. An empty
// span never enters the loop, so front() is never called on it. An entry without `direction` is
// written as "asc".
void add_ordering(TextBuilder& b, std::span<const JsonValue> sort_entries) {
  for (const JsonValue& entry : sort_entries) {
    if (&entry != &sort_entries.front()) b.add(", ");
    b.add("{ order_column: ", js_quoted(text_member(entry, "column")),
          ", order_direction: ", js_quoted(text_member(entry, "direction", "asc")), " }");
  }
}

// Writes the script's parts in a fixed order. All of them are appended to the same `out`, whether
// through the filled templates or through a TextBuilder. `_exportPollInterval` is the one timer
// handle that _pollExportStatus and its request callbacks share.
void add_export_script(std::string& out, const JsonValue& page, bool metronic) {
  const std::string_view page_id = text_member(page, "pageId");
  const JsonValue& features = member_or_null(page, "exportFeatures");
  // Payload texts that land inside the script's string literals.
  const std::string api_path = js_string_escape(text_member(page, "apiPath", page_id));
  const std::string* own_filename = string_member(features, "filename");
  // With no `filename`, a page "orders" exports as "orders-export".
  const std::string filename = js_string_escape(own_filename ? *own_filename : std::string(page_id) + "-export");
  const std::span<const JsonValue> filters = array_member(features, "filters");
  const std::span<const JsonValue> sort_entries = array_member(features, "defaultSort");
  // Each template marker such as @api_path@ takes the text of the slot with that name.
  const Slot slots[] = {{"page_id", page_id}, {"api_path", api_path}, {"filename", filename}};
  auto add = [&](std::string_view text) { append_filled(out, text, slots); };

  add(R"JS(/**
 * ========================================
 * EXPORT DATA
 * ========================================
 */
)JS");
  // In the metronic style each modal object is created on its first opening and then reused. The
  // basic style toggles the "visible" class instead.
  if (metronic) add("var _exportModal = null;\nvar _exportCompleteModal = null;\n");
  add("var _exportPollInterval = null;\n\n");
  if (!api_select_fields(filters).empty()) {
    // The metronic dialog is a Bootstrap modal, which keeps the focus inside itself.
    const std::string dialog_id = metronic ? "kt_" + std::string(page_id) + "_export_modal" : std::string();
    // The basic style passes an empty id, so its select lists get no dropdownParent.
    generate_init_export_filters_js(out, filters, dialog_id);
    out += '\n';
  }

  add("function exportData() {\n");
  if (metronic) {
    add(R"JS(    if (!_exportModal) {
        _exportModal = new bootstrap.Modal(document.getElementById('kt_@page_id@_export_modal'));
    }
    _exportModal.show();
)JS");
  } else {
    add("    $('#@page_id@-export-modal').addClass('visible');\n");
  }
  add("}\n\n");
  if (!metronic) {
    add(R"JS(function closeExportModal() {
    $('#@page_id@-export-modal').removeClass('visible');
}

)JS");
  }

  // The condition blocks written next push onto this `_conditions` array. The body always asks for
  // xlsx.
  add(R"JS(function _buildExportBody() {
    var _body = { format: 'xlsx', filename: '@filename@' };
    var _conditions = [];

)JS");
  write_export_filter_conditions(out, filters);
  // `where` is sent only when at least one filter had a value. All conditions are joined with AND.
  add(R"JS(    if (_conditions.length > 0) {
        _body.where = { logic: 'AND', conditions: _conditions };
    }

)JS");
  if (!sort_entries.empty()) {
    TextBuilder b(out);
    b.add("    _body.order_columns = [");
    add_ordering(b, sort_entries);
    b.add("];\n");
  }
  add(R"JS(
    return _body;
}

function _submitExport() {
    var _body = _buildExportBody();
)JS");
  // The export dialog is closed before the request starts, and the loading indicator takes its
  // place.
  add(metronic ? "    _exportModal.hide();\n" : "    closeExportModal();\n");
  // The job is polled every 2000 ms. After 120 polls (120 × 2 s = 240 s, the "4 minutes" of the
  // message), the next tick stops the timer. Any status other than "completed" or "failed" keeps
  // the polling going.
  add(R"JS(    showLoading(true);

    $.ajax({
        url: API_BASE_URL + '/@api_path@/export',
        type: 'POST',
        contentType: 'application/json',
        headers: (window.Auth && Auth.authHeaders) ? Auth.authHeaders() : {},
        data: JSON.stringify(_body),
        success: function(response) {
            if (response.success) {
                _pollExportStatus(response.data.job_id);
            } else {
                showLoading(false);
                Swal.fire('Error', response.message || 'Failed to start export.', 'error');
            }
        },
        error: function(xhr) {
            showLoading(false);
            var msg = (xhr.responseJSON && xhr.responseJSON.message) || 'Failed to start export. Ensure the server is running.';
            Swal.fire('Error', msg, 'error');
        }
    });
}

function _pollExportStatus(jobId) {
    var _pollCount = 0;
    var _maxPolls = 120;

    _exportPollInterval = setInterval(function() {
        _pollCount++;
        if (_pollCount > _maxPolls) {
            clearInterval(_exportPollInterval);
            showLoading(false);
            Swal.fire('Timeout', 'Export timeout after 4 minutes.', 'error');
            return;
        }

        $.ajax({ url: API_BASE_URL + '/@api_path@/export-status?job_id=' + jobId, headers: (window.Auth && Auth.authHeaders) ? Auth.authHeaders() : {}, success: function(response) {
            if (!response.success) {
                clearInterval(_exportPollInterval);
                showLoading(false);
                Swal.fire('Error', response.message || 'Export failed.', 'error');
                return;
            }

            var _status = response.data.status;
            if (_status === 'completed') {
                clearInterval(_exportPollInterval);
                showLoading(false);
                _showExportComplete(jobId, response.data.total_rows);
            } else if (_status === 'failed') {
                clearInterval(_exportPollInterval);
                showLoading(false);
                Swal.fire('Export Failed', response.data.error || 'An error occurred during export.', 'error');
            }
        } }).fail(function() {
            clearInterval(_exportPollInterval);
            showLoading(false);
            Swal.fire('Error', 'Failed to check export status.', 'error');
        });
    }, 2000);
}

function _showExportComplete(jobId, totalRows) {
    var _downloadUrl = API_BASE_URL + '/@api_path@/export-download?job_id=' + jobId;
    var _dlLink = document.getElementById('export-download-link');
    _dlLink.href = _downloadUrl;
    document.getElementById('export-download-info').textContent = (totalRows || 0) + ' rows berhasil di-export';

    _dlLink.onclick = function() {
)JS");
  // Both branches close the link's onclick handler and the function that the template above
  // opened.
  if (metronic) {
    add(R"JS(        setTimeout(function() { _exportCompleteModal.hide(); }, 500);
    };

    if (!_exportCompleteModal) {
        _exportCompleteModal = new bootstrap.Modal(document.getElementById('kt_@page_id@_export_complete'));
    }
    _exportCompleteModal.show();
}
)JS");
  } else {
    add(R"JS(        setTimeout(function() { $('#@page_id@-export-complete').removeClass('visible'); }, 500);
    };

    $('#@page_id@-export-complete').addClass('visible');
}
)JS");
  }
}

}  // namespace

// The script variable is "_ef_" plus the name with each "-" made "_". A filter named "order_date"
// reads `_ef_order_date` from the element `export-filter-order-date`. With no `operator`, the
// filter uses "=".
void write_export_filter_conditions(std::string& out, std::span<const JsonValue> filters) {
  for (const JsonValue& filter : filters) {
    const std::string_view name = text_member(filter, "name");
    const std::string_view operator_text = text_member(filter, "operator", "=");
    const std::string id = export_filter_element_id(name);
    std::string variable = "_ef_";
    for (char c : name) variable += c == '-' ? '_' : c;
    // Lowercasing lets "LIKE" and "Like" take the like branch and sends operators such as "IN" as
    // "in".
    const std::string lowered = unicode_lower(operator_text);
    TextBuilder b(out);

    // `type` is tested first, so a select filter always sends "=" whatever its `operator` says.
    // Its value is also not trimmed.
    if (text_member_is(filter, "type", "select")) {
      b.add("    // Filter: ", name, " (select)\n");
      b.add("    var ", variable, " = document.getElementById('", id, "').value;\n");
      b.add("    if (", variable, ") {\n");
      b.add("        _conditions.push({ key: '", name, "', operator: '=', value: ", variable, ", sensitive: ");
      add_sensitive_expression(b, filter);
      b.add(" });\n");
    } else if (lowered == "like") {
      b.add("    // Filter: ", name, " (text, LIKE)\n");
      b.add("    var ", variable, " = document.getElementById('", id, "').value.trim();\n");
      b.add("    if (", variable, ") {\n");
      b.add("        _conditions.push({ key: '", name, "', operator: 'like', value: '%' + ", variable,
            " + '%', sensitive: false });\n");
    } else {
      // The same operator text is escaped for a script comment here and for a string literal in
      // the push below.
      b.add("    // Filter: ", name, " (text, ", js_comment(operator_text), ")\n");
      b.add("    var ", variable, " = document.getElementById('", id, "').value.trim();\n");
      b.add("    if (", variable, ") {\n");
      b.add("        _conditions.push({ key: '", name, "', operator: '", js_text(lowered), "', value: ", variable,
            ", sensitive: false });\n");
    }
    // Each branch opens an `if (...) {`, and this line closes it.
    b.add("    }\n\n");
  }
}

std::string write_export_filter_conditions(std::span<const JsonValue> filters) {
  std::string out;
  write_export_filter_conditions(out, filters);
  return out;
}

void generate_export_js(std::string& out, MarkupStyle style, const JsonValue& page) {
  // A falsy or absent `exportFeatures` writes nothing. The basic and the metronic scripts differ
  // only through the style flag passed here.
  if (!truthy_member(page, "exportFeatures")) return;
  add_export_script(out, page, style == MarkupStyle::Metronic);
}

std::string generate_export_js(MarkupStyle style, const JsonValue& page) {
  std::string out;
  generate_export_js(out, style, page);
  return out;
}

}  // namespace mivora
