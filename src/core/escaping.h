#pragma once

// How payload values become text inside generated HTML and JavaScript: one escaper per
// context, the one definition for every generator and template filter (form, field, detail,
// list, export, workflow and navigation fragments; the js_comment filter). A text that is
// already safe comes out unchanged, so escaping never alters what an ordinary payload
// generates.
//
//   HTML element text, quoted attribute value   html_escape
//   quoted script string ('...' or "...")       js_string_escape (js_quote_escape of
//                                               generators/escaping.h for a JSON value)
//   markup inside a '...' script string          js_html_escape
//   JSON literal in a script                     make_script_safe_json (under js_value_text)
//   script comment (// or /* */)                 js_comment_escape
//   record member named by a payload key         js_member_access, js_property_name
//
// Names that the generators build identifiers and element ids from (field names, detail
// ids, ...) are not escaped: `validate` refuses every one that is not is_identifier_name()
// (text_case.h).

#include <string>
#include <string_view>

namespace mivora {

// Every escaper appends to a buffer the caller owns (the generators build a page's fragments
// in one) or, as a convenience, returns a new text.

// Replaces " & ' < > with &quot; &amp; &#x27; &lt; &gt; (nothing else): safe as element text
// and as an attribute value between either kind of quote.
void append_html_escaped(std::string& out, std::string_view text);
std::string html_escape(std::string_view text);

// The text made safe between `quote` (' or ") in generated JavaScript: a backslash before
// every backslash and every `quote`; CR, LF, U+2028 and U+2029 written as \r \n \u2028
// \u2029 (each would end the literal); "</" written as "<\/" so the literal can never close a
// <script> element. Everything else is copied.
void append_js_string_escaped(std::string& out, std::string_view text, char quote);
std::string js_string_escape(std::string_view text, char quote = '\'');

// A text placed into markup that itself sits inside a single-quoted script string:
// HTML-escaped for the markup, then escaped for the literal.
void append_js_html_escaped(std::string& out, std::string_view text);
std::string js_html_escape(std::string_view text);

// A text placed into a script comment, line or block: line breaks (CR, LF, U+2028, U+2029)
// become blanks, "*/" becomes "* /" and "</" becomes "<\/", so the comment can end neither
// early nor by closing a <script> element.
void append_js_comment_escaped(std::string& out, std::string_view text);
std::string js_comment_escape(std::string_view text);

// JSON text (from `from` to its end) made safe as a literal in a script: "</" becomes "<\/"
// and U+2028, U+2029 become \u2028, \u2029. Both can only occur inside its strings, where the
// escapes read back the same, so the JSON means what it meant.
void make_script_safe_json(std::string& json, std::size_t from = 0);

// Reading or naming a record member by a payload key: ".key" and "key" for a key that
// is_identifier_name() accepts, else "['key']" and "'key'" with the key escaped, so a
// column named "order-date" is read as item['order-date'].
void append_js_member_access(std::string& out, std::string_view key);
void append_js_property_name(std::string& out, std::string_view key);
std::string js_member_access(std::string_view key);
std::string js_property_name(std::string_view key);

}  // namespace mivora
