#pragma once

// Ruled text tables (the files a command writes, the plugins it knows). Every column is as
// wide as its widest cell in display columns, with one blank on each side; cells are left
// aligned and never wrapped or cut, whatever the terminal's width.

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/expected.h"

namespace mivora::console {

// The nineteen box-drawing characters of a table, in this order: left border, right
// border, top border, bottom border, header rule left end, header rule, header rule
// crossing, header rule right end, vertical line between cells, horizontal line between
// rows, crossing between rows, row line left end, row line right end, top border
// crossing, bottom border crossing, top-left, top-right, bottom-left, bottom-right corner.
struct TablePreset {
  std::array<std::string, 19> parts;

  // Fails unless `chars` holds exactly nineteen UTF-8 characters.
  static Expected<TablePreset, std::string> parse(std::string_view chars);
};

// The preset of every table the program prints.
inline constexpr std::string_view FILE_TABLE_PRESET = "││──╞═╪╡┆╌┼├┤┬┴┌┐└┘";

using TableRow = std::vector<std::string>;

// The table as text, without a final line end. A cell with line feeds takes several lines of
// its row; rows shorter than the header are filled with empty cells.
std::string render_table(const TablePreset& preset, const TableRow& header, const std::vector<TableRow>& rows);

// The optional title in bold on a line of its own, then the table in the program's preset
// and one line end.
std::string program_table(const std::optional<std::string>& title, const TableRow& header,
                          const std::vector<TableRow>& rows);

// Prints program_table() on standard output.
void print_table(const std::optional<std::string>& title, const TableRow& header, const std::vector<TableRow>& rows);

}  // namespace mivora::console
