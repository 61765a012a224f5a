/*
 * Builds the result in one left-to-right pass, copying the gap before each match and then the
 * replacement.
 */
#include "core/text_replace.h"

namespace mivora {

std::string replace_all(std::string_view text, std::string_view from, std::string_view to) {
  if (from.empty()) return std::string(text);
  std::string out;
  out.reserve(text.size());
  std::size_t done = 0;
  // Searching resumes past each match, so inserted text is never searched: "aaa" with "aa" to "b"
  // gives "ba".
  for (std::size_t at = text.find(from); at != std::string_view::npos; at = text.find(from, done)) {
    out.append(text.substr(done, at - done)).append(to);
    done = at + from.size();
  }
  out.append(text.substr(done));
  return out;
}

}  // namespace mivora
