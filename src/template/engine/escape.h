#pragma once

// Text encodings the engine writes: HTML escaping for auto-escaped output and the
// HTML-safe JSON of the `tojson` filter.

#include <string>
#include <string_view>

#include "template/engine/result.h"
#include "template/engine/value.h"

namespace mivora::template_engine {

// Replaces exactly & < > " ' / with &amp; &lt; &gt; &quot; &#x27; &#x2f;.
void append_html_escaped(std::string& out, std::string_view text);

// Compact JSON (no white space), map keys in their (sorted) order, undefined as null, and
// < > & ' written as \u003c \u003e \u0026 \u0027 so the text is safe inside HTML and
// inside <script>. Fails on namespaces, macros and other values that are not data.
Result<Done> append_html_safe_json(std::string& out, const Value& v, FloatFormatter fmt_float);

}  // namespace mivora::template_engine
