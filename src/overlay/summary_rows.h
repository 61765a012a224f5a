#pragma once

// The bodies of the overlay's summary boxes: an optional heading line, then rows of
// "Label   : value", values in cyan.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace mivora::overlay {

struct SummaryRow {
  std::string_view label;
  std::string value;  // styled already
};

// The items joined by ", ", or "(none)" dimmed when there are none; cyan as a whole.
std::string summary_list(const std::vector<std::string>& items);

// The heading (when not empty) and one line per row, each label padded to `width` columns
// and followed by ": ", joined by line feeds.
std::string summary_body(std::string_view heading, std::size_t width, const std::vector<SummaryRow>& rows);

}  // namespace mivora::overlay
