#pragma once

// Replacing every occurrence of a piece of text: the one helper for it, so generators,
// plugins and the overlay do not each keep a loop of their own.

#include <string>
#include <string_view>

namespace mivora {

// `text` with every occurrence of `from` replaced by `to`, from left to right; what a
// replacement puts in is not searched again. An empty `from` changes nothing.
std::string replace_all(std::string_view text, std::string_view from, std::string_view to);

}  // namespace mivora
