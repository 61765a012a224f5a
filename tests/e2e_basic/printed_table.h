#pragma once

// Reading the file tables the program prints ("│ # ┆ File │" and the like) back into lists.

#include <cstddef>
#include <string>
#include <vector>

namespace mivora {

// The cells of the last column of every table row printed, top to bottom, without headers.
inline std::vector<std::string> table_cells(const std::string& out, std::size_t from = 0,
                                            std::size_t to = std::string::npos) {
  std::vector<std::string> cells;
  const std::string text = out.substr(from, to == std::string::npos ? std::string::npos : to - from);
  std::size_t pos = 0;
  while ((pos = text.find("│ ", pos)) != std::string::npos) {
    const std::size_t line_end = text.find('\n', pos);
    const std::string line = text.substr(pos, line_end - pos);
    pos = line_end;
    const std::size_t sep = line.rfind("┆ ");
    if (sep == std::string::npos) continue;
    std::string cell = line.substr(sep + std::string("┆ ").size());
    cell = cell.substr(0, cell.find(" │"));
    while (!cell.empty() && cell.back() == ' ') cell.pop_back();
    if (cell != "File" && cell != "Archived File" && cell != "File Path") cells.push_back(cell);
  }
  return cells;
}

}  // namespace mivora
