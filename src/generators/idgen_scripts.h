#pragma once

// Add-mode defaults from the back end's identifier service. A field whose `defaultValue` is
// {"source": "idgen", ...} is filled by a request when the form opens; with `reserve` the
// service hands out a token that the page confirms after a successful save and cancels when
// the form closes unsaved. The page keeps one token, in idgenReservationToken.

#include <cstddef>
#include <span>
#include <string>
#include <string_view>

#include "generators/field_reading.h"
#include "json/json_value.h"

namespace mivora {

// One request block per identifier field, blocks apart by an empty line.
void generate_idgen_defaults_js(std::string& out, std::span<const FieldView> fields);
std::string generate_idgen_defaults_js(std::span<const JsonValue> fields);

// Some identifier field has `reserve` set to the boolean true.
bool has_idgen_reserve_field(std::span<const JsonValue> fields);
bool has_idgen_reserve_field(std::span<const FieldView> fields);

// Releases a token still held when the form closes (start of closePanel()).
void generate_idgen_reserve_cancel_js(std::string& out, std::span<const FieldView> fields);
std::string generate_idgen_reserve_cancel_js(std::span<const JsonValue> fields);

// Confirms the token after a new record was saved; indented by four spaces per `level`,
// skipped in edit mode (`edit_flag` names the page script's edit-mode variable).
void generate_idgen_reserve_confirm_js(std::string& out, std::span<const FieldView> fields, std::size_t level,
                                       std::string_view edit_flag);
std::string generate_idgen_reserve_confirm_js(std::span<const JsonValue> fields, std::size_t level,
                                              std::string_view edit_flag);

// The page-level token variable, for pages with a reserving field.
inline constexpr std::string_view IDGEN_RESERVE_STATE_JS =
    "// IdGen reservation state (null when no active reservation)\n"
    "let idgenReservationToken = null;";

// Fire-and-forget confirm and cancel calls, for pages with a reserving field.
inline constexpr std::string_view IDGEN_RESERVE_HELPERS_JS =
    "function confirmIdgenReservation(token) {\n"
    "    $.ajax({\n"
    "        url: API_BASE_URL + '/idgen/reserve/confirm',\n"
    "        type: 'POST',\n"
    "        contentType: 'application/json',\n"
    "        headers: (window.Auth && Auth.authHeaders) ? Auth.authHeaders() : {},\n"
    "        data: JSON.stringify({ token: token }),\n"
    "        error: function (xhr) {\n"
    "            var msg = (xhr.responseJSON && xhr.responseJSON.message) || 'Failed to confirm IdGen reservation';\n"
    "            console.error('IdGen confirm error:', msg);\n"
    "        }\n"
    "    });\n"
    "}\n"
    "\n"
    "function cancelIdgenReservation(token) {\n"
    "    $.ajax({\n"
    "        url: API_BASE_URL + '/idgen/reserve/cancel',\n"
    "        type: 'POST',\n"
    "        contentType: 'application/json',\n"
    "        headers: (window.Auth && Auth.authHeaders) ? Auth.authHeaders() : {},\n"
    "        data: JSON.stringify({ token: token }),\n"
    "        error: function (xhr) {\n"
    "            var msg = (xhr.responseJSON && xhr.responseJSON.message) || 'Failed to cancel IdGen reservation';\n"
    "            console.error('IdGen cancel error:', msg);\n"
    "        }\n"
    "    });\n"
    "}";

}  // namespace mivora
