/*
 * Generates the page script behind the status-change dialog. It emits a table of allowed target
 * statuses per status, a table of action settings keyed by action id, and the functions that open
 * the dialog, confirm an action and post it. Page data enters only through escaping pieces or as
 * JSON literals; the constant function text takes just the page id. The output is one run in a
 * fixed order: the builder's tables, then the style's functions, then the shared request tail that
 * completes doWorkflowChangeStatus. Nothing is emitted for a page without workflowActions.
 */
#include "generators/action_generator.h"

#include "generators/text_builder.h"

namespace mivora {

namespace {

constexpr std::string_view SECTION_RULE = "// ──── Workflow Actions ─────────────────────────────────────";

// The action's payload with every member that is exactly "$primaryKey" replaced by the marker
// the script swaps for the record id; nested values are left as they are.
JsonValue api_payload(const JsonValue* api) {
  // With no api object, no payload, or a payload that is not an object, the result is an empty
  // object, which the script posts as {}.
  const JsonValue* payload = api ? api->get("payload") : nullptr;
  JsonObject result;
  if (!payload || !payload->is_object()) return result;
  for (const auto& [name, value] : payload->as_object()) {
    const std::string* text = value.get_string();
    // Only a string exactly equal to "$primaryKey" is replaced. At post time the request tail
    // swaps each top-level '__PK__' for workflowRecordId, so {"id":"$primaryKey","note":"x"} posts
    // {"id":<record id>,"note":"x"}.
    result.set(name, text && *text == "$primaryKey" ? JsonValue("__PK__") : value);
  }
  return result;
}

// The confirmation dialog shows its texts (title, message, button captions) as markup, so
// its text members are HTML-escaped before the object becomes a literal.
JsonValue confirm_config(const JsonValue& confirm) {
  // A non-object confirm value is returned unchanged and becomes its literal as is.
  if (!confirm.is_object()) return confirm;
  JsonObject escaped;
  for (const auto& [name, value] : confirm.as_object()) {
    const std::string* text = value.get_string();
    // Escaping happens before the literal is written, because the script splices message into the
    // html option and passes title and captions to the dialog as given. Numbers and booleans are
    // kept as they are.
    escaped.set(name, text ? JsonValue(html_escape(*text)) : value);
  }
  return escaped;
}

// The button's caption, icon and style go into markup the script builds: HTML-escaped, then
// escaped for the quotes around them.
struct MarkupText {
  std::string_view text;
};
// Found from TextBuilder's templates by argument-dependent lookup, since MarkupText is declared in
// this namespace. The value sits in a single-quoted script string and is concatenated into button
// markup, hence js-html escaping inside the quotes.
void append_piece(std::string& out, MarkupText p) {
  out += '\'';
  append_js_html_escaped(out, p.text);
  out += '\'';
}

void add_action_entry(TextBuilder& b, const JsonValue& action, std::string_view api_path,
                      std::string_view primary_key) {
  const JsonValue* api = action.get("api");
  const std::string* endpoint = api ? string_member(*api, "endpoint") : nullptr;
  const JsonValue* on_success = action.get("onSuccess");
  const JsonValue* notification = on_success ? on_success->get("notification") : nullptr;
  const JsonValue* confirm = action.get("confirm");

  // Each entry has the form 'actionId': { label, icon, style, [confirm,] apiPayload,
  // primaryKeyField, endpoint, notification },. The style is passed "primary" as its fallback.
  b.line(4, js_quoted(text_member(action, "actionId")), ": { label: ", MarkupText{text_member(action, "label")},
         ", icon: ", MarkupText{text_member(action, "icon")},
         ", style: ", MarkupText{text_member(action, "style", "primary")});
  // A falsy confirm is left out, so the script's `if (action.confirm)` goes straight to the
  // request.
  if (confirm && is_truthy(*confirm)) b.add(", confirm: ", js_literal(confirm_config(*confirm)));
  b.add(", apiPayload: ", js_literal(api_payload(api)), ", primaryKeyField: ", js_quoted(primary_key), ", endpoint: '");
  if (endpoint) b.add(js_text(*endpoint));
  else b.add(js_text(api_path), "/change-status");
  b.add("', notification: ");
  // A missing notification becomes {}, so the script's success message falls back to the response
  // message and then to 'Status updated.'.
  if (notification) b.add(js_literal(*notification));
  else b.add("{}");
  b.add(" },");
}

// Ends partway through doWorkflowChangeStatus, after a comment line. CHANGE_STATUS_REQUEST
// supplies the rest of the body and the closing brace, so the two must be appended back to back.
constexpr std::string_view METRONIC_FUNCTIONS = R"JS(var workflowModal = null;
var workflowRecordId = null;

function initWorkflowModal() {
    var modalEl = document.getElementById('kt_@PAGE_ID@_workflow_modal');
    if (modalEl) {
        workflowModal = new bootstrap.Modal(modalEl);
        $('#kt_@PAGE_ID@_workflow_close').on('click', function () {
            workflowModal.hide();
        });
    }
}

function openWorkflowModal(id, currentStatus, displayName) {
    workflowRecordId = id;
    $('#workflow-display-name').text(displayName || '');
    $('#workflow-current-status').text(currentStatus || '');

    var allowedTransitions = WORKFLOW_TRANSITIONS[currentStatus] || [];
    var $container = $('#workflow-buttons-container');
    $container.empty();

    if (allowedTransitions.length === 0) {
        $container.html('<p class="text-muted fs-6">No transitions available for this status.</p>');
    } else {
        allowedTransitions.forEach(function (targetStatus) {
            var action = WORKFLOW_ACTIONS[targetStatus];
            if (!action) return;
            var iconHtml = action.icon ? '<i class="ki-outline ki-' + action.icon + ' fs-4 me-2"></i>' : '';
            var $btn = $('<button type="button" class="btn btn-' + action.style + '">' + iconHtml + action.label + '</button>');
            $btn.on('click', function () {
                executeWorkflowAction(targetStatus);
            });
            $container.append($btn);
        });
    }

    workflowModal.show();
}

function executeWorkflowAction(targetStatus) {
    var action = WORKFLOW_ACTIONS[targetStatus];
    if (!action) return;

    if (action.confirm) {
        var confirmConfig = action.confirm;
        Swal.fire({
            title: confirmConfig.title || 'Confirm?',
            html: confirmConfig.message ? '<p class="text-muted">' + confirmConfig.message + '</p>' : '',
            icon: 'warning',
            showCancelButton: true,
            buttonsStyling: false,
            confirmButtonText: confirmConfig.confirmButton || 'Yes, Proceed',
            cancelButtonText: confirmConfig.cancelButton || 'Cancel',
            customClass: {
                confirmButton: 'btn fw-bold btn-' + action.style,
                cancelButton: 'btn fw-bold btn-active-light-primary'
            }
        }).then(function (result) {
            if (result.isConfirmed) {
                doWorkflowChangeStatus(targetStatus, action);
            }
        });
    } else {
        doWorkflowChangeStatus(targetStatus, action);
    }
}

function doWorkflowChangeStatus(targetStatus, action) {
    workflowModal.hide();
    showLoading(true);

    // Build payload from action config
)JS";

// Also ends inside doWorkflowChangeStatus. Button styles map to the basic markup's variants, with
// 'submit' and 'btn-primary' used for unlisted styles.
constexpr std::string_view BASIC_FUNCTIONS = R"JS(var workflowRecordId = null;
var $workflowModal = null;

var WORKFLOW_BUTTON_VARIANT_MAP = {
    'primary': 'submit',
    'success': 'approve',
    'danger': 'reject',
    'secondary': 'cancel',
    'info': 'submit',
    'warning': 'cancel'
};

var SWEETALERT_BUTTON_CLASS_MAP = {
    'primary': 'btn-primary',
    'success': 'btn-success',
    'danger': 'btn-danger',
    'secondary': 'btn-secondary',
    'info': 'btn-primary',
    'warning': 'btn-secondary'
};

function initWorkflowModal() {
    $workflowModal = $('#@PAGE_ID@-workflow-modal');
    $('#btn-workflow-close').on('click', closeWorkflowModal);
    $workflowModal.on('click', function (e) {
        if (e.target === this) closeWorkflowModal();
    });
}

function closeWorkflowModal() {
    if ($workflowModal) $workflowModal.removeClass('visible');
}

function openWorkflowModal(id, currentStatus, displayName) {
    workflowRecordId = id;
    $('#workflow-display-name').text(displayName || '');
    $('#workflow-current-status').text(currentStatus || '');

    var allowedTransitions = WORKFLOW_TRANSITIONS[currentStatus] || [];
    var $container = $('#workflow-buttons-container');
    $container.empty();

    if (allowedTransitions.length === 0) {
        $container.html('<p style="color:var(--color-gray-500); font-size:var(--font-size-sm);">No transitions available for this status.</p>');
    } else {
        allowedTransitions.forEach(function (targetStatus) {
            var action = WORKFLOW_ACTIONS[targetStatus];
            if (!action) return;
            var variant = WORKFLOW_BUTTON_VARIANT_MAP[action.style] || 'submit';
            var iconHtml = action.icon ? '<i class="icon icon-' + action.icon + '"></i>' : '';
            var $btn = $('<button type="button" class="workflow-button workflow-button--' + variant + '">' + iconHtml + ' ' + action.label + '</button>');
            $btn.on('click', function () {
                executeWorkflowAction(targetStatus);
            });
            $container.append($btn);
        });
    }

    if ($workflowModal) $workflowModal.addClass('visible');
}

function executeWorkflowAction(targetStatus) {
    var action = WORKFLOW_ACTIONS[targetStatus];
    if (!action) return;

    if (action.confirm) {
        var confirmConfig = action.confirm;
        Swal.fire({
            title: confirmConfig.title || 'Confirm?',
            html: confirmConfig.message ? '<p>' + confirmConfig.message + '</p>' : '',
            icon: 'warning',
            showCancelButton: true,
            buttonsStyling: false,
            confirmButtonText: confirmConfig.confirmButton || 'Yes, Proceed',
            cancelButtonText: confirmConfig.cancelButton || 'Cancel',
            customClass: {
                confirmButton: 'btn ' + (SWEETALERT_BUTTON_CLASS_MAP[action.style] || 'btn-primary'),
                cancelButton: 'btn btn-secondary'
            }
        }).then(function (result) {
            if (result.isConfirmed) {
                doWorkflowChangeStatus(targetStatus, action);
            }
        });
    } else {
        doWorkflowChangeStatus(targetStatus, action);
    }
}

function doWorkflowChangeStatus(targetStatus, action) {
    closeWorkflowModal();
    showLoading(true);

)JS";

// The request and its reporting, the same in both markups.
constexpr std::string_view CHANGE_STATUS_REQUEST = R"JS(    var payload = {};
    var apiPayload = action.apiPayload || {};
    Object.keys(apiPayload).forEach(function (key) {
        var val = apiPayload[key];
        payload[key] = (val === '__PK__') ? workflowRecordId : val;
    });

    $.ajax({
        url: API_BASE_URL + '/' + action.endpoint,
        type: 'POST',
        contentType: 'application/json',
        headers: (window.Auth && Auth.authHeaders) ? Auth.authHeaders() : {},
        data: JSON.stringify(payload),
        success: function (response) {
            showLoading(false);
            if (response.success) {
                dataTable.ajax.reload(null, false);
                var notification = action.notification || {};
                showNotification(notification.type || 'success', 'Success', notification.message || response.message || 'Status updated.');
            } else {
                showNotification('error', 'Error', response.message || 'Action failed.');
            }
        },
        error: function (xhr) {
            showLoading(false);
            var message = (xhr.responseJSON && xhr.responseJSON.message) || 'Action failed.';
            showNotification('error', 'Error', message);
        }
    });
})JS";

}  // namespace

void generate_workflow_actions_js(std::string& out, MarkupStyle style, const JsonValue& page) {
  const std::span<const JsonValue> actions = array_member(page, "workflowActions");
  if (actions.empty()) return;

  // member_or_null lets a page without workflow or transitions still produce an empty
  // WORKFLOW_TRANSITIONS table.
  const JsonValue& transitions = member_or_null(member_or_null(page, "workflow"), "transitions");
  const std::string_view api_path = text_member(page, "apiPath");
  const std::string_view primary_key = text_member(page, "primaryKey");

  TextBuilder b(out);
  b.line(0, SECTION_RULE);
  b.blank();
  // apiPath is escaped for the single quotes around it.
  b.line(0, "const API_CHANGE_STATUS_URL = API_BASE_URL + '/", js_text(api_path), "/change-status';");
  b.blank();
  b.line(0, "var WORKFLOW_TRANSITIONS = {");
  if (const JsonObject* table = transitions.get_object())
    for (const auto& [status, targets] : *table) b.line(4, js_quoted(status), ": ", js_literal(targets), ',');
  b.line(0, "};");
  b.blank();
  b.line(0, "var WORKFLOW_ACTIONS = {");
  // Actions keep their page order. Each becomes one line of the table.
  for (const JsonValue& action : actions) add_action_entry(b, action, api_path, primary_key);
  b.line(0, "};");
  // The builder writes no break after its last line: "};" then two blanks leaves "};\n\n", one
  // empty line before the functions.
  b.blank();
  b.blank();
  // This writes straight to the buffer, past the builder, so nothing is written through b
  // afterwards. Any non-Metronic style gets the basic functions.
  append_filled(out, style == MarkupStyle::Metronic ? METRONIC_FUNCTIONS : BASIC_FUNCTIONS,
                {{"PAGE_ID", text_member(page, "pageId")}});
  // Completes doWorkflowChangeStatus and closes it. It needs the preceding functions text to have
  // opened the body.
  out += CHANGE_STATUS_REQUEST;
}

// Convenience form that returns a fresh string.
std::string generate_workflow_actions_js(MarkupStyle style, const JsonValue& page) {
  std::string out;
  generate_workflow_actions_js(out, style, page);
  return out;
}

}  // namespace mivora
