#pragma once

// Suggestions for mistyped names: the closest declared name, when it is close enough.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace mivora::cli {

// Jaro similarity of two texts (0: nothing in common, 1: equal), byte by byte.
double jaro_similarity(std::string_view a, std::string_view b);

// The most similar candidate above 0.7 similarity; the earliest one on a tie.
std::optional<std::string> closest_name(std::string_view typed, const std::vector<std::string>& candidates);

}  // namespace mivora::cli
