#pragma once

// A JsonValue written as a JavaScript literal for generated scripts: compact JSON with a blank
// after every comma and colon ({"id": "__PK__", "tags": [1, 2]}), which is valid JavaScript.

#include <string>

#include "json/json_value.h"

namespace mivora {

// Appends the literal to `out`. Strings are JSON strings: '"' and '\' escaped, \b \t \n \f \r
// by name, other control characters as \u00xx (lower-case hex); "</" as "<\/", U+2028 and
// U+2029 as \u2028 and \u2029 (make_script_safe_json); "/", U+007F and other non-ASCII
// characters as they are. Floats print as the JSON writer prints them.
void write_js_value(const JsonValue& value, std::string& out);

std::string js_value_text(const JsonValue& value);

}  // namespace mivora
