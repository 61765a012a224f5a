#pragma once

// Looking for pieces of generated text.

#include <cstddef>
#include <initializer_list>
#include <string_view>

namespace mivora::test_support {

inline bool contains(std::string_view text, std::string_view part) { return text.find(part) != std::string_view::npos; }

// How often `needle` (not empty) stands in `text`, overlapping occurrences included.
inline std::size_t count_of(std::string_view text, std::string_view needle) {
  std::size_t n = 0;
  for (std::size_t at = text.find(needle); at != std::string_view::npos; at = text.find(needle, at + 1)) ++n;
  return n;
}

// Whether every one of `parts` stands in `text`, each after the one before it. (Comparing
// positions alone would pass when the last part is missing: npos is greater than any.)
inline bool in_order(std::string_view text, std::initializer_list<std::string_view> parts) {
  std::size_t from = 0;
  for (std::string_view part : parts) {
    const std::size_t at = text.find(part, from);
    if (at == std::string_view::npos) return false;
    from = at + part.size();
  }
  return true;
}

}  // namespace mivora::test_support
