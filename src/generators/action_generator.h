#pragma once

// The workflow ("Change Status") feature of a list page: the dialog markup and the script that
// fills it with one button per allowed target status and sends the change-status request.
// Both are empty unless the page's `workflowActions` is a non-empty array.

#include <string>

#include "generators/markup_style.h"
#include "json/json_value.h"

namespace mivora {

// The dialog: a Bootstrap modal (metronic) or a slide panel in an overlay (basic). Ends with
// its closing comment, no final line feed.
void generate_workflow_modal_html(std::string& out, MarkupStyle style, const JsonValue& page);
std::string generate_workflow_modal_html(MarkupStyle style, const JsonValue& page);

// WORKFLOW_TRANSITIONS, WORKFLOW_ACTIONS and the functions initWorkflowModal,
// (basic) closeWorkflowModal, openWorkflowModal, executeWorkflowAction and
// doWorkflowChangeStatus. Ends with "}", no final line feed.
void generate_workflow_actions_js(std::string& out, MarkupStyle style, const JsonValue& page);
std::string generate_workflow_actions_js(MarkupStyle style, const JsonValue& page);

}  // namespace mivora
