/*
 * Builds the bodies of the overlay's summary boxes: summary_list makes one styled value from a
 * list, and summary_body lays out an optional heading above padded label rows.
 */
#include "overlay/summary_rows.h"

#include <fmt/format.h>
#include <fmt/ranges.h>

#include "console/style.h"

namespace mivora::overlay {

std::string summary_list(const std::vector<std::string>& items) {
  return console::style_cyan(items.empty() ? console::style_dim("(none)") : fmt::format("{}", fmt::join(items, ", ")));
}

std::string summary_body(std::string_view heading, std::size_t width, const std::vector<SummaryRow>& rows) {
  std::vector<std::string> lines;
  if (!heading.empty()) lines.emplace_back(heading);
  // With width 9, "Target" gets three spaces before ": ".
  for (const SummaryRow& row : rows) lines.push_back(fmt::format("{:<{}}: {}", row.label, width, row.value));
  return fmt::format("{}", fmt::join(lines, "\n"));
}

}  // namespace mivora::overlay
