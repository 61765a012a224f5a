#pragma once

// JavaScript snippets that both list-column markups share.

#include <string>
#include <string_view>

#include "json/json_value.h"

namespace mivora::listgen {

// A record value passed to an inline onclick handler. The value is made a JavaScript string
// literal first (JSON.stringify) and then escaped for the HTML attribute (the page's
// escapeHtml, which must escape & < > " and '), so a display name such as x'),alert(1),('
// arrives as a plain argument instead of running as code. `expr` is a script expression.
std::string handler_arg(std::string_view expr);

// Parses the cell value into `var d`. A bare "YYYY-MM-DD" is read as that local calendar day:
// new Date() would take it as UTC midnight and show the previous day west of Greenwich.
inline constexpr std::string_view PARSE_CELL_DATE =
    R"(var d = /^\d{4}-\d{2}-\d{2}$/.test(String(data)) ? new Date(data + 'T00:00:00') : new Date(data);)";

// The badge-map entries of a select field's static options, joined by ", ". The value is
// escaped for a single-quoted literal, class and label for HTML and then for the literal.
// `plain_span_open` is the span used for options without a text badge.
std::string badge_entries(const JsonValue& field, std::string_view plain_span_open);

}  // namespace mivora::listgen
