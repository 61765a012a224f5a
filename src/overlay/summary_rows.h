#pragma once

// The rows of the overlay's summary boxes: "Label   : value", values in cyan.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace mivora::overlay {

// The items joined by ", ", or "(none)" dimmed when there are none; cyan as a whole.
std::string summary_list(const std::vector<std::string>& items);

// The label padded to `width` columns, ": " and the value as given.
std::string summary_row(std::string_view label, std::string_view value, std::size_t width);

// The lines joined by line feeds, as a box body.
std::string summary_body(const std::vector<std::string>& lines);

}  // namespace mivora::overlay
