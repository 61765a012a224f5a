#pragma once

// The escapers of the generators: the text escapers of core/escaping.h, and the two that
// start from a JSON value (what a fragment shows for it, and that text inside a
// single-quoted script string).

#include <string>

#include "core/escaping.h"
#include "json/json_value.h"

namespace mivora {

// The text a fragment shows for any JSON value (strings as they are, numbers, booleans,
// null, arrays and objects by their own rules).
void append_json_display_text(std::string& out, const JsonValue& value);
std::string json_display_text(const JsonValue& value);

// The display text of a JSON value made safe between single quotes in generated JavaScript.
// Pass json_null() for an absent member.
void append_js_quote_escaped(std::string& out, const JsonValue& value);
std::string js_quote_escape(const JsonValue& value);

}  // namespace mivora
