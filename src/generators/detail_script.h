#pragma once

// The page-script text that keeps one master-detail section's rows in the browser: its
// lookups, state, table rendering, row editing with calculated columns, totals, and the
// functions the page calls around a record's life cycle. With {P} the PascalCase form of
// `detailId`, the page calls clear{P}Items, load{P}Items(rows), apply{P}ViewMode,
// validate{P}Items and collect{P}Items(isEdit); the page's detail lock reads {c}Items.
//
// The script relies on the page's jQuery ($, with Select2 when a dynamic lookup exists),
// API_BASE_URL, DECIMAL_SEP, optional window.Auth.authHeaders, and the common functions
// escapeHtml, formatNumber, formatCurrency, parseNumber and showNotification.

#include <string>

#include "generators/markup_style.h"
#include "json/json_value.h"

namespace mivora {

// Thirteen pieces joined with "\n": lookups (empty when there are none), state,
// render{P}Table, add{P}Row, remove{P}Row, update{P}Field, recalculate{P}Totals,
// collect{P}Items, load{P}Items, validate{P}Items, clear{P}Items, apply{P}ViewMode and the
// Add Item binding. Any input gives a script.
void generate_detail_js(std::string& out, MarkupStyle style, const JsonValue& detail);
std::string generate_detail_js(MarkupStyle style, const JsonValue& detail);

// Whether the section's script writes the page's grand total (#footer-grand-total): its
// `summary` names a `grandTotalField` (a non-empty text).
bool detail_has_grand_total(const JsonValue& detail);

}  // namespace mivora
