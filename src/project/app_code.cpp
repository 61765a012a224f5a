/*
 * Turns an app name into the default application code: lower-case the whole text, then replace
 * each space, so "My App" gives "my-app". Invalid UTF-8 keeps every byte outside A–Z unchanged.
 */
#include "project/app_code.h"

#include <algorithm>

#include "core/text_file.h"
#include "core/unicode_text.h"

namespace mivora::project {

std::string derive_app_code(std::string_view app_name) {
  std::string lowered;
  if (is_valid_utf8(app_name)) {
    lowered = unicode_lower(app_name);
  } else {
    lowered = std::string(app_name);
    std::transform(lowered.begin(), lowered.end(), lowered.begin(),
                   [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; });
  }
  std::replace(lowered.begin(), lowered.end(), ' ', '-');
  return lowered;
}

}  // namespace mivora::project
