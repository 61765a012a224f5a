#pragma once

// Script pieces that both list-column markups share.

#include <span>
#include <string>
#include <string_view>

#include "generators/text_builder.h"
#include "json/json_value.h"

namespace mivora::listgen {

// A record member read by a payload key, in brackets: data['order-date'].
struct RecordMember {
  std::string_view object;
  std::string_view key;
};
void append_piece(std::string& out, RecordMember member);

// A record value passed to an inline onclick handler. The value is made a JavaScript string
// literal first (JSON.stringify) and then escaped for the HTML attribute (the page's
// escapeHtml, which must escape & < > " and '), so a display name such as x'),alert(1),('
// arrives as a plain argument instead of running as code. `tail` continues the expression
// (" || ''").
struct HandlerArg {
  RecordMember member;
  std::string_view tail;
};
void append_piece(std::string& out, HandlerArg arg);

// Texts each as a single-quoted script string, joined with ", ": 'Draft', 'Submitted'.
struct QuotedList {
  std::span<const std::string_view> items;
};
void append_piece(std::string& out, QuotedList list);

// Parses the cell value into `var d`. A bare "YYYY-MM-DD" is read as that local calendar day:
// new Date() would take it as UTC midnight and show the previous day west of Greenwich.
inline constexpr std::string_view PARSE_CELL_DATE =
    R"(var d = /^\d{4}-\d{2}-\d{2}$/.test(String(data)) ? new Date(data + 'T00:00:00') : new Date(data);)";

// The badge-map entries of a select field's static options, joined by ", ". The value is
// escaped for a single-quoted literal, class and label for HTML and then for the literal.
// `plain_span_open` is the span used for options without a text badge.
void add_badge_entries(TextBuilder& b, const JsonValue& field, std::string_view plain_span_open);

}  // namespace mivora::listgen
