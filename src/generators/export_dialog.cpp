#include "generators/export_dialog.h"

#include <span>

#include "core/text_case.h"
#include "generators/escaping.h"
#include "generators/list_gen_support.h"

namespace mivora {

namespace {

using listgen::text_or;

enum class FilterKind { Text, StaticSelect, ApiSelect };

FilterKind filter_kind(const JsonValue& filter) {
  const std::string* type = string_member(filter, "type");
  if (!type || *type != "select") return FilterKind::Text;
  const JsonValue* source = filter.get("dataSource");
  const std::string* source_type = source ? string_member(*source, "type") : nullptr;
  return source_type && *source_type == "api" ? FilterKind::ApiSelect : FilterKind::StaticSelect;
}

using Html = listgen::IndentedText;

void add_static_options(Html& h, int indent, const JsonValue& filter) {
  const JsonValue* options = filter.get("options");
  if (!options || !options->is_array()) return;
  for (const JsonValue& option : options->as_array())
    h.add(indent, "<option value=\"" + html_escape(text_or(option, "value", "")) + "\">" +
                      html_escape(text_or(option, "text", "")) + "</option>");
}

void add_metronic_filter(Html& h, const JsonValue& filter) {
  const std::string label = html_escape(text_or(filter, "label", ""));
  const std::string id = export_filter_element_id(text_or(filter, "name", ""));
  const FilterKind kind = filter_kind(filter);
  const char* kind_note = kind == FilterKind::Text           ? "(text)"
                          : kind == FilterKind::StaticSelect ? "(select)"
                                                             : "(select api)";
  h.add(16, "<!--begin::Filter: " + label + " " + kind_note + "-->");
  h.add(16, "<div class=\"mb-5\">");
  h.add(20, "<label class=\"form-label fw-semibold\">" + label + "</label>");
  if (kind == FilterKind::Text) {
    h.add(20, "<input type=\"text\" id=\"" + id + "\"");
    h.add(27, "class=\"form-control form-control-solid\"");
    h.add(27, "placeholder=\"Ketik untuk filter...\" />");
  } else if (kind == FilterKind::StaticSelect) {
    h.add(20, "<select id=\"" + id + "\" class=\"form-select form-select-solid\"");
    h.add(28, "data-control=\"select2\" data-hide-search=\"true\">");
    add_static_options(h, 24, filter);
    h.add(20, "</select>");
  } else {
    h.add(20, "<select id=\"" + id + "\" class=\"form-select form-select-solid\"");
    h.add(28, "data-control=\"select2\"");
    h.add(28, "data-placeholder=\"-- Select --\"");
    h.add(28, "data-allow-clear=\"true\">");
    h.add(24, "<option value=\"\"></option>");
    h.add(20, "</select>");
  }
  h.add(16, "</div>");
  h.add(16, "<!--end::Filter: " + label + "-->");
}

std::string metronic_dialogs(const std::string& page_id, std::span<const JsonValue> filters) {
  Html h;
  h.add(4, "<!--begin::Export Modal-->");
  h.add(4, "<div class=\"modal fade\" id=\"kt_" + page_id + "_export_modal\" tabindex=\"-1\" aria-hidden=\"true\">");
  h.add(8, "<div class=\"modal-dialog modal-dialog-centered mw-500px\">");
  h.add(12, "<div class=\"modal-content\">");
  h.add(16, "<div class=\"modal-header\">");
  h.add(20, "<h3 class=\"modal-title fw-bold\">Export Data</h3>");
  h.add(20, "<div class=\"btn btn-icon btn-sm btn-active-light-primary ms-2\"");
  h.add(25, "data-bs-dismiss=\"modal\">");
  h.add(24, "<i class=\"ki-outline ki-cross fs-1\"></i>");
  h.add(20, "</div>");
  h.add(16, "</div>");
  h.add(16, "<div class=\"modal-body\">");
  for (const JsonValue& filter : filters) add_metronic_filter(h, filter);
  h.add(16, "</div>");
  h.add(16, "<div class=\"modal-footer\">");
  h.add(20, "<button type=\"button\" class=\"btn btn-light\" data-bs-dismiss=\"modal\">");
  h.add(24, "Cancel");
  h.add(20, "</button>");
  h.add(20, "<button type=\"button\" class=\"btn btn-primary\" id=\"btn-export-submit\">");
  h.add(24, "<i class=\"ki-outline ki-file-down fs-2 me-1\"></i>");
  h.add(24, "Export");
  h.add(20, "</button>");
  h.add(16, "</div>");
  h.add(12, "</div>");
  h.add(8, "</div>");
  h.add(4, "</div>");
  h.add(4, "<!--end::Export Modal-->");
  h.out += '\n';
  h.add(4, "<!--begin::Export Complete Modal-->");
  h.add(4, "<div class=\"modal fade\" id=\"kt_" + page_id + "_export_complete\" tabindex=\"-1\" aria-hidden=\"true\">");
  h.add(8, "<div class=\"modal-dialog modal-dialog-centered\" style=\"max-width: 400px;\">");
  h.add(12, "<div class=\"modal-content\" style=\"border-radius: 16px; box-shadow: 0 10px 40px rgba(0,0,0,0.1);\">");
  h.add(16, "<button type=\"button\" class=\"btn btn-sm btn-icon btn-active-light-primary position-absolute\"");
  h.add(24, "style=\"top: 15px; right: 15px; z-index: 10;\" data-bs-dismiss=\"modal\">");
  h.add(20, "<i class=\"ki-outline ki-cross fs-1\"></i>");
  h.add(16, "</button>");
  h.add(16, "<div class=\"modal-body py-15 px-10 text-center\">");
  h.add(20, "<div class=\"mb-8\">");
  h.add(24, "<svg width=\"80\" height=\"80\" viewBox=\"0 0 80 80\" fill=\"none\" xmlns=\"http://www.w3.org/2000/svg\">");
  h.add(28, "<circle cx=\"40\" cy=\"40\" r=\"38\" stroke=\"#50CD89\" stroke-width=\"4\" fill=\"none\"/>");
  h.add(28, "<path d=\"M25 40L35 50L55 30\" stroke=\"#50CD89\" stroke-width=\"5\" stroke-linecap=\"round\" stroke-linejoin=\"round\" fill=\"none\"/>");
  h.add(24, "</svg>");
  h.add(20, "</div>");
  h.add(20, "<h2 class=\"fw-bold text-gray-900 mb-4\">Export Selesai!</h2>");
  h.add(20, "<p class=\"text-gray-500 fs-5 mb-10\" id=\"export-download-info\">File siap untuk di-download</p>");
  h.add(20, "<a href=\"#\" id=\"export-download-link\" class=\"btn btn-success btn-lg px-10\">");
  h.add(24, "<i class=\"ki-outline ki-file-down fs-2 me-2\"></i>");
  h.add(24, "Download Excel");
  h.add(20, "</a>");
  h.add(16, "</div>");
  h.add(12, "</div>");
  h.add(8, "</div>");
  h.add(4, "</div>");
  h.add(4, "<!--end::Export Complete Modal-->");
  return h.out;
}

void add_basic_filter(Html& h, const JsonValue& filter) {
  const std::string id = export_filter_element_id(text_or(filter, "name", ""));
  h.add(20, "<div style=\"margin-bottom:var(--spacing-4);\">");
  h.add(24, "<label class=\"filter-label\" for=\"" + id + "\" style=\"display:block; margin-bottom:var(--spacing-2);\">" +
                html_escape(text_or(filter, "label", "")) + "</label>");
  switch (filter_kind(filter)) {
    case FilterKind::Text:
      h.add(24, "<input type=\"text\" id=\"" + id + "\" class=\"filter-select\" placeholder=\"Ketik untuk filter...\" style=\"width:100%;\" />");
      break;
    case FilterKind::StaticSelect:
      h.add(24, "<select id=\"" + id + "\" class=\"filter-select\" style=\"width:100%;\">");
      add_static_options(h, 28, filter);
      h.add(24, "</select>");
      break;
    case FilterKind::ApiSelect:
      h.add(24, "<select id=\"" + id + "\" class=\"filter-select\" style=\"width:100%;\" data-placeholder=\"-- Select --\">");
      h.add(28, "<option value=\"\"></option>");
      h.add(24, "</select>");
      break;
  }
  h.add(20, "</div>");
}

std::string basic_dialogs(const std::string& page_id, std::span<const JsonValue> filters) {
  Html h;
  h.add(4, "<!-- Export Data Modal -->");
  h.add(4, "<div id=\"" + page_id + "-export-modal\" class=\"confirm-overlay\">");
  h.add(8, "<div class=\"export-modal\">");
  h.add(12, "<div class=\"export-modal-header\">");
  h.add(16, "<h3>Export Data</h3>");
  h.add(16, "<button type=\"button\" class=\"panel-close\" id=\"btn-export-close\">");
  h.add(20, "<i class=\"icon icon-x icon-lg\"></i>");
  h.add(16, "</button>");
  h.add(12, "</div>");
  h.add(12, "<div class=\"export-modal-body\">");
  h.add(16, "<div class=\"export-modal-section\">");
  if (filters.empty()) {
    h.add(20, "<p style=\"color:var(--color-gray-600);\">Seluruh data akan di-export tanpa filter tambahan.</p>");
  } else {
    h.add(20, "<div class=\"export-modal-section-title\">Filter</div>");
    for (const JsonValue& filter : filters) add_basic_filter(h, filter);
  }
  h.add(16, "</div>");
  h.add(12, "</div>");
  h.add(12, "<div class=\"export-modal-footer\">");
  h.add(16, "<button type=\"button\" class=\"btn btn-secondary\" id=\"btn-export-cancel\">");
  h.add(20, "<i class=\"icon icon-x\"></i>");
  h.add(20, "Cancel");
  h.add(16, "</button>");
  h.add(16, "<button type=\"button\" class=\"btn btn-primary\" id=\"btn-export-submit\">");
  h.add(20, "<i class=\"icon icon-download\"></i>");
  h.add(20, "Export");
  h.add(16, "</button>");
  h.add(12, "</div>");
  h.add(8, "</div>");
  h.add(4, "</div>");
  h.add(4, "<!-- End Export Data Modal -->");
  h.out += '\n';
  h.add(4, "<!-- Export Complete Modal -->");
  h.add(4, "<div id=\"" + page_id + "-export-complete\" class=\"confirm-overlay\">");
  h.add(8, "<div class=\"export-modal\" style=\"max-width:400px;\">");
  h.add(12, "<div class=\"export-modal-header\">");
  h.add(16, "<h3>Export Complete</h3>");
  h.add(16, "<button type=\"button\" class=\"panel-close\" id=\"btn-export-complete-close\">");
  h.add(20, "<i class=\"icon icon-x icon-lg\"></i>");
  h.add(16, "</button>");
  h.add(12, "</div>");
  h.add(12, "<div class=\"export-modal-body\" style=\"text-align:center;\">");
  h.add(16, "<div style=\"margin-bottom:var(--spacing-6);\">");
  h.add(20, "<svg width=\"72\" height=\"72\" viewBox=\"0 0 80 80\" fill=\"none\" xmlns=\"http://www.w3.org/2000/svg\">");
  h.add(24, "<circle cx=\"40\" cy=\"40\" r=\"38\" stroke=\"#22c55e\" stroke-width=\"4\" fill=\"none\"/>");
  h.add(24, "<path d=\"M25 40L35 50L55 30\" stroke=\"#22c55e\" stroke-width=\"5\" stroke-linecap=\"round\" stroke-linejoin=\"round\" fill=\"none\"/>");
  h.add(20, "</svg>");
  h.add(16, "</div>");
  h.add(16, "<p id=\"export-download-info\" style=\"color:var(--color-gray-600); margin-bottom:var(--spacing-5);\">File siap untuk di-download</p>");
  h.add(16, "<a href=\"#\" id=\"export-download-link\" class=\"btn btn-success\">");
  h.add(20, "<i class=\"icon icon-download\"></i>");
  h.add(20, "Download");
  h.add(16, "</a>");
  h.add(12, "</div>");
  h.add(8, "</div>");
  h.add(4, "</div>");
  h.add(4, "<!-- End Export Complete Modal -->");
  h.out.pop_back();
  return h.out;
}

}  // namespace

std::string export_filter_element_id(std::string_view name) {
  return "export-filter-" + snake_to_kebab(name);
}

std::string generate_export_modal_html(MarkupStyle style, const JsonValue& page) {
  const JsonValue* features = page.get("exportFeatures");
  if (!features || !is_truthy(*features)) return "";
  const std::string page_id = text_or(page, "pageId", "");
  const std::span<const JsonValue> filters = listgen::list_member(*features, "filters");
  return style == MarkupStyle::Metronic ? metronic_dialogs(page_id, filters)
                                        : basic_dialogs(page_id, filters);
}

}  // namespace mivora
