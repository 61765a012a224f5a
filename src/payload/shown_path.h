#pragma once

// A path or an include text as the loader's messages show it. A payload may write any
// character into `include` or `extends` ("a\nb.json" in JSON is a line break), and a control
// character printed raw would split the one-line message, move the cursor or ring the
// terminal; escaped, it also tells the user what stands in the text.

#include <string>
#include <string_view>

namespace mivora {

// The text with every control character written as a JSON string escape: \b \f \n \r \t,
// the other C0 characters, DEL and the C1 characters (U+0080 to U+009F) as \u00XX with
// lower-case hex. Everything else, quotes and backslashes included, is copied.
std::string shown_path(std::string_view text);

}  // namespace mivora
