#pragma once

// Looking for pieces of generated text.

#include <cstddef>
#include <string_view>

namespace mivora::test_support {

inline bool contains(std::string_view text, std::string_view part) { return text.find(part) != std::string_view::npos; }

// How often `needle` (not empty) stands in `text`, overlapping occurrences included.
inline std::size_t count_of(std::string_view text, std::string_view needle) {
  std::size_t n = 0;
  for (std::size_t at = text.find(needle); at != std::string_view::npos; at = text.find(needle, at + 1)) ++n;
  return n;
}

}  // namespace mivora::test_support
