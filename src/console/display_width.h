#pragma once

// How many terminal columns a text takes. Boxes and tables line up their borders with it,
// so styled cells and wide characters must not push a border out of place.

#include <cstddef>
#include <string>
#include <string_view>

namespace mivora::console {

// The text without terminal escape sequences (ESC [ ... final byte, and other ESC pairs).
std::string strip_escapes(std::string_view text);

// Display width of UTF-8 text: escape sequences count 0, East Asian wide and full-width
// characters 2, combining marks, zero-width format characters and control characters 0,
// everything else 1. Invalid bytes count 1 each.
std::size_t display_width(std::string_view text);

}  // namespace mivora::console
