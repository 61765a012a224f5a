#pragma once

// Small readers shared by the list, workflow, export and navigation generators. Payload
// members of the wrong kind count as absent everywhere, so every reader here answers with a
// default instead of failing.

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "json/json_members.h"
#include "json/json_value.h"

namespace mivora::listgen {

// The member's elements when `value` is an object holding `key` as an array; none otherwise.
std::span<const JsonValue> list_member(const JsonValue& value, std::string_view key);

// The member's text, or `fallback` when it is absent or not a string.
std::string text_or(const JsonValue& value, std::string_view key, std::string_view fallback);

// The record member a list column shows: `tableField`, else `name`, else "".
std::string column_key(const JsonValue& field);

// A ReadonlyStatusConfig as the column generators read it.
struct ReadonlyView {
  std::string status_field;           // "status" unless the config names one
  std::vector<std::string> statuses;  // only the text elements of readonly_statuses
};
ReadonlyView read_readonly_config(const JsonValue& config);

// A payload text as a single-quoted script string: 'Draft', 'it\'s'.
std::string quoted(std::string_view text);
// Each item quoted and joined with ", ": 'Draft', 'Submitted'.
std::string quoted_list(const std::vector<std::string>& items);
// A record member read by a payload key, in brackets: data['order-date'].
std::string record_member(std::string_view object, std::string_view key);

// Generated text built a line at a time, each line ending in "\n". An empty line gets no
// indent, so the generated files carry no trailing blanks.
struct IndentedText {
  std::string out;
  void add(int indent, std::string_view text);
  void blank() { out += '\n'; }
};

std::string join(const std::vector<std::string>& parts, std::string_view separator);

// Every occurrence of `from` (not empty) replaced by `to`, left to right; replaced text is not
// searched again.
std::string replace_all(std::string text, std::string_view from, std::string_view to);

}  // namespace mivora::listgen
