/*
 * Builds the status-change dialog markup for a page that has workflow actions, in one of two
 * markup styles. The page id is filled into the element ids that the matching initWorkflowModal()
 * in the workflow script looks up. The ids workflow-display-name, workflow-current-status and
 * workflow-buttons-container are shared by both styles, so openWorkflowModal() can fill the dialog
 * the same way whichever markup was emitted.
 */
#include "generators/action_generator.h"

#include "generators/text_builder.h"

namespace mivora {

namespace {

// The modal id "kt_@page_id@_workflow_modal" and the close id "kt_@page_id@_workflow_close" must
// match what the Metronic script's initWorkflowModal() queries. The script uses the slot name
// PAGE_ID for the same value.
constexpr std::string_view METRONIC_DIALOG = R"HTML(    <!--begin::Workflow Modal-->
    <div class="modal fade" id="kt_@page_id@_workflow_modal" tabindex="-1" aria-hidden="true">
        <div class="modal-dialog modal-dialog-centered mw-500px">
            <div class="modal-content">
                <div class="modal-header">
                    <h3 class="modal-title fw-bold">Change Status</h3>
                    <div class="btn btn-icon btn-sm btn-active-light-primary ms-2" id="kt_@page_id@_workflow_close">
                        <i class="ki-outline ki-cross fs-1"></i>
                    </div>
                </div>
                <div class="modal-body">
                    <div class="mb-5">
                        <div class="d-flex align-items-center mb-3">
                            <span class="fw-semibold text-gray-600 me-2">Document:</span>
                            <span class="fw-bold text-gray-800" id="workflow-display-name"></span>
                        </div>
                        <div class="d-flex align-items-center">
                            <span class="fw-semibold text-gray-600 me-2">Current Status:</span>
                            <span class="badge badge-light-primary fw-bold" id="workflow-current-status"></span>
                        </div>
                    </div>
                    <div class="separator mb-5"></div>
                </div>
                <div class="modal-footer d-flex justify-content-end gap-3">
                    <div id="workflow-buttons-container" class="d-flex flex-wrap gap-3">
                    </div>
                </div>
            </div>
        </div>
    </div>
    <!--end::Workflow Modal-->)HTML";

// The overlay id "@page_id@-workflow-modal" must match the id the basic script's
// initWorkflowModal() queries. The close button id here has no page id, so it matches the basic
// script's fixed '#btn-workflow-close'.
constexpr std::string_view BASIC_DIALOG = R"HTML(    <!-- Workflow Modal -->
    <div id="@page_id@-workflow-modal" class="modal-overlay">
        <div class="slide-panel workflow-modal">
            <div class="panel-header">
                <div class="panel-title">
                    <div class="panel-title-icon"><i class="icon icon-refresh icon-lg"></i></div>
                    <h2>Change Status</h2>
                </div>
                <button type="button" class="panel-close" id="btn-workflow-close">
                    <i class="icon icon-x icon-lg"></i>
                </button>
            </div>
            <div class="panel-body">
                <div style="margin-bottom:var(--spacing-5);">
                    <div style="display:flex; gap:var(--spacing-3); margin-bottom:var(--spacing-3);">
                        <span style="font-weight:600; color:var(--color-gray-600);">Document:</span>
                        <span id="workflow-display-name" style="font-weight:700; color:var(--color-gray-900);"></span>
                    </div>
                    <div style="display:flex; align-items:center; gap:var(--spacing-3);">
                        <span style="font-weight:600; color:var(--color-gray-600);">Current Status:</span>
                        <span id="workflow-current-status" style="font-weight:600;"></span>
                    </div>
                </div>
                <hr style="border:none; border-top:1px solid var(--color-gray-200); margin:var(--spacing-4) 0;">
                <div id="workflow-buttons-container" class="workflow-actions"></div>
            </div>
        </div>
    </div>
    <!-- End Workflow Modal -->)HTML";

}  // namespace

void generate_workflow_modal_html(std::string& out, MarkupStyle style, const JsonValue& page) {
  // This is the same emptiness test the script generator uses, so a page gets the dialog markup
  // exactly when it gets the script.
  if (array_member(page, "workflowActions").empty()) return;
  // Every style other than Metronic gets the basic markup. pageId is inserted as read, with no
  // escaping.
  append_filled(out, style == MarkupStyle::Metronic ? METRONIC_DIALOG : BASIC_DIALOG,
                {{"page_id", text_member(page, "pageId")}});
}

// Convenience form that returns a fresh string.
std::string generate_workflow_modal_html(MarkupStyle style, const JsonValue& page) {
  std::string out;
  generate_workflow_modal_html(out, style, page);
  return out;
}

}  // namespace mivora
