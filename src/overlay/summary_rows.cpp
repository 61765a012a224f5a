#include "overlay/summary_rows.h"

#include <fmt/format.h>
#include <fmt/ranges.h>

#include "console/style.h"

namespace mivora::overlay {

std::string summary_list(const std::vector<std::string>& items) {
  return console::style_cyan(items.empty() ? console::style_dim("(none)")
                                           : fmt::format("{}", fmt::join(items, ", ")));
}

std::string summary_row(std::string_view label, std::string_view value, std::size_t width) {
  return fmt::format("{:<{}}: {}", label, width, value);
}

std::string summary_body(const std::vector<std::string>& lines) { return fmt::format("{}", fmt::join(lines, "\n")); }

}  // namespace mivora::overlay
