#include "generators/action_generator.h"

#include <vector>

#include "generators/list_gen_support.h"

namespace mivora {

namespace {

bool has_workflow_actions(const JsonValue& page) {
  const JsonValue* actions = page.get("workflowActions");
  return actions && actions->is_array() && !actions->as_array().empty();
}

// Four blanks for the outermost level and four more per level below it.
struct MarkupLines {
  std::string out;
  void add(int depth, std::string_view text) {
    out.append(4 + 4 * static_cast<std::size_t>(depth), ' ');
    out += text;
    out += '\n';
  }
};

std::string metronic_dialog(const std::string& page_id) {
  MarkupLines m;
  m.add(0, "<!--begin::Workflow Modal-->");
  m.add(0, "<div class=\"modal fade\" id=\"kt_" + page_id + "_workflow_modal\" tabindex=\"-1\" aria-hidden=\"true\">");
  m.add(1, "<div class=\"modal-dialog modal-dialog-centered mw-500px\">");
  m.add(2, "<div class=\"modal-content\">");
  m.add(3, "<div class=\"modal-header\">");
  m.add(4, "<h3 class=\"modal-title fw-bold\">Change Status</h3>");
  m.add(4, "<div class=\"btn btn-icon btn-sm btn-active-light-primary ms-2\" id=\"kt_" + page_id + "_workflow_close\">");
  m.add(5, "<i class=\"ki-outline ki-cross fs-1\"></i>");
  m.add(4, "</div>");
  m.add(3, "</div>");
  m.add(3, "<div class=\"modal-body\">");
  m.add(4, "<div class=\"mb-5\">");
  m.add(5, "<div class=\"d-flex align-items-center mb-3\">");
  m.add(6, "<span class=\"fw-semibold text-gray-600 me-2\">Document:</span>");
  m.add(6, "<span class=\"fw-bold text-gray-800\" id=\"workflow-display-name\"></span>");
  m.add(5, "</div>");
  m.add(5, "<div class=\"d-flex align-items-center\">");
  m.add(6, "<span class=\"fw-semibold text-gray-600 me-2\">Current Status:</span>");
  m.add(6, "<span class=\"badge badge-light-primary fw-bold\" id=\"workflow-current-status\"></span>");
  m.add(5, "</div>");
  m.add(4, "</div>");
  m.add(4, "<div class=\"separator mb-5\"></div>");
  m.add(3, "</div>");
  m.add(3, "<div class=\"modal-footer d-flex justify-content-end gap-3\">");
  m.add(4, "<div id=\"workflow-buttons-container\" class=\"d-flex flex-wrap gap-3\">");
  m.add(4, "</div>");
  m.add(3, "</div>");
  m.add(2, "</div>");
  m.add(1, "</div>");
  m.add(0, "</div>");
  m.add(0, "<!--end::Workflow Modal-->");
  m.out.pop_back();
  return m.out;
}

std::string basic_dialog(const std::string& page_id) {
  MarkupLines m;
  m.add(0, "<!-- Workflow Modal -->");
  m.add(0, "<div id=\"" + page_id + "-workflow-modal\" class=\"modal-overlay\">");
  m.add(1, "<div class=\"slide-panel workflow-modal\">");
  m.add(2, "<div class=\"panel-header\">");
  m.add(3, "<div class=\"panel-title\">");
  m.add(4, "<div class=\"panel-title-icon\"><i class=\"icon icon-refresh icon-lg\"></i></div>");
  m.add(4, "<h2>Change Status</h2>");
  m.add(3, "</div>");
  m.add(3, "<button type=\"button\" class=\"panel-close\" id=\"btn-workflow-close\">");
  m.add(4, "<i class=\"icon icon-x icon-lg\"></i>");
  m.add(3, "</button>");
  m.add(2, "</div>");
  m.add(2, "<div class=\"panel-body\">");
  m.add(3, "<div style=\"margin-bottom:var(--spacing-5);\">");
  m.add(4, "<div style=\"display:flex; gap:var(--spacing-3); margin-bottom:var(--spacing-3);\">");
  m.add(5, "<span style=\"font-weight:600; color:var(--color-gray-600);\">Document:</span>");
  m.add(5, "<span id=\"workflow-display-name\" style=\"font-weight:700; color:var(--color-gray-900);\"></span>");
  m.add(4, "</div>");
  m.add(4, "<div style=\"display:flex; align-items:center; gap:var(--spacing-3);\">");
  m.add(5, "<span style=\"font-weight:600; color:var(--color-gray-600);\">Current Status:</span>");
  m.add(5, "<span id=\"workflow-current-status\" style=\"font-weight:600;\"></span>");
  m.add(4, "</div>");
  m.add(3, "</div>");
  m.add(3, "<hr style=\"border:none; border-top:1px solid var(--color-gray-200); margin:var(--spacing-4) 0;\">");
  m.add(3, "<div id=\"workflow-buttons-container\" class=\"workflow-actions\"></div>");
  m.add(2, "</div>");
  m.add(1, "</div>");
  m.add(0, "</div>");
  m.add(0, "<!-- End Workflow Modal -->");
  m.out.pop_back();
  return m.out;
}

}  // namespace

std::string generate_workflow_modal_html(MarkupStyle style, const JsonValue& page) {
  if (!has_workflow_actions(page)) return "";
  const std::string page_id = listgen::text_or(page, "pageId", "");
  return style == MarkupStyle::Metronic ? metronic_dialog(page_id) : basic_dialog(page_id);
}

}  // namespace mivora
