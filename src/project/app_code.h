#pragma once

// The application code `init` offers when none is given: the app name in lower case with
// every space turned into "-". Deliberately nothing more (no trimming, no squeezing of
// repeated spaces, other characters kept), so the user sees exactly where it came from.

#include <string>
#include <string_view>

namespace mivora::project {

// Full Unicode lower-casing of the whole text (a word-final capital sigma becomes the final
// form), then each U+0020 replaced by "-". Invalid UTF-8 is lower-cased byte by byte in ASCII.
std::string derive_app_code(std::string_view app_name);

}  // namespace mivora::project
