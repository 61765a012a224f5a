#pragma once

// How payload values become text inside generated HTML and JavaScript. The one definition
// for every generator: form, field, detail, list, export and workflow fragments.

#include <string>
#include <string_view>

#include "json/json_value.h"

namespace mivora {

// Replaces " & ' < > with &quot; &amp; &#x27; &lt; &gt; (nothing else).
std::string html_escape(std::string_view text);

// The text a fragment shows for any JSON value (strings as they are, numbers, booleans,
// null, arrays and objects by their own rules).
std::string json_display_text(const JsonValue& value);

// The display text made safe between single quotes in generated JavaScript.
// Pass json_null() for an absent member.
std::string js_quote_escape(const JsonValue& value);

}  // namespace mivora
