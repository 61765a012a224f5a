#pragma once

// The program's own template filters. Each takes exactly the piped value, which must be
// text, and returns plain text (not marked safe):
//   snake_to_kebab, snake_to_camel, snake_to_pascal (see core/text_case.h)
//   js_str: text escaped for a quoted JavaScript string literal (js_str_escape below)
//   js_comment: text made safe inside a script comment (js_comment_escape, core/escaping.h)
// A value that is not text fails with "{filter} filter expects a string".

#include <string>
#include <string_view>

#include "template/engine/environment.h"

namespace mivora {

// Backslash, line feed, carriage return, double and single quote get a backslash escape
// (\\ \n \r \" \'); "&", "<" and ">" become "\u0026amp;", "\u0026lt;" and "\u0026gt;", so
// the string holds the HTML entity when the script runs; everything else (tab, other
// control characters, "/", non-ASCII) is copied unchanged.
std::string js_str_escape(std::string_view text);

// Registers the filters in the order above.
void register_program_filters(template_engine::Environment& env);

}  // namespace mivora
