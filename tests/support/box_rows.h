#pragma once

// Reading the rows of a printed summary box ("│ Written        : a, b   │").

#include <string>
#include <string_view>

namespace mivora::test_support {

// The value of the first row whose label starts with `label` ("Written" gives "a, b"),
// without the padding before the right border; "" when there is no such row.
inline std::string box_row(std::string_view out, std::string_view label) {
  const std::string prefix = "│ " + std::string(label);
  auto at = out.find(prefix);
  if (at == std::string_view::npos) return "";
  at = out.find(": ", at) + 2;
  auto end = out.find(" │", at);
  std::string value(out.substr(at, end - at));
  return value.substr(0, value.find_last_not_of(' ') + 1);
}

}  // namespace mivora::test_support
