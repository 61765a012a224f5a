/*
 * Lays out ruled text tables in two passes. Renderer first measures every line of every cell to
 * find the column widths in display columns. It then appends rules and rows into one string,
 * taking characters from the preset's parts by Part index. TablePreset::parse splits a preset
 * string into its nineteen UTF-8 characters. program_table parses the program's preset once and
 * adds the optional bold title.
 */
#include "console/table.h"

#include <unicode/utf8.h>

#include <algorithm>
#include <cstdio>

#include "console/display_width.h"
#include "console/style.h"

namespace mivora::console {
namespace {

// Indices into TablePreset::parts, in the same order as the characters of a preset string.
enum Part : std::size_t {
  LEFT,
  RIGHT,
  TOP,
  BOTTOM,
  HEADER_LEFT,
  HEADER_RULE,
  HEADER_CROSS,
  HEADER_RIGHT,
  CELL_SEPARATOR,
  ROW_RULE,
  ROW_CROSS,
  ROW_LEFT,
  ROW_RIGHT,
  TOP_CROSS,
  BOTTOM_CROSS,
  TOP_LEFT,
  TOP_RIGHT,
  BOTTOM_LEFT,
  BOTTOM_RIGHT,
};

// Splits at line feeds. An empty cell gives one empty line, and a trailing line feed gives a final
// empty line, so "a\n" is two lines.
std::vector<std::string_view> cell_lines(std::string_view cell) {
  std::vector<std::string_view> lines;
  while (true) {
    std::size_t end = cell.find('\n');
    lines.push_back(cell.substr(0, end));
    if (end == std::string_view::npos) break;
    cell.remove_prefix(end + 1);
  }
  return lines;
}

std::string repeat(std::string_view piece, std::size_t count) {
  std::string out;
  for (std::size_t i = 0; i < count; ++i) out.append(piece);
  return out;
}

class Renderer {
 public:
  // p_ refers into the preset, which must outlive the renderer; each width starts at zero and only
  // grows in measure.
  Renderer(const TablePreset& preset, std::size_t columns) : p_(preset.parts), widths_(columns) {}

  void measure(const TableRow& row) {
    for (std::size_t c = 0; c < row.size() && c < widths_.size(); ++c) {
      for (auto line : cell_lines(row[c])) {
        widths_[c] = std::max(widths_[c], display_width(line));
      }
    }
  }

  void rule(Part left, Part fill, Part cross, Part right) {
    out_.append(p_[left]);
    for (std::size_t c = 0; c < widths_.size(); ++c) {
      if (c > 0) out_.append(p_[cross]);
      // Each column's rule is its width plus 2, covering the blank on either side of the text.
      out_.append(repeat(p_[fill], widths_[c] + 2));
    }
    out_.append(p_[right]).append("\n");
  }

  void row(const TableRow& cells) {
    // A column missing from a short row keeps an empty line list and prints as blanks. The row's
    // height is its tallest cell, and at least one line.
    std::vector<std::vector<std::string_view>> lines(widths_.size());
    std::size_t height = 1;
    for (std::size_t c = 0; c < widths_.size(); ++c) {
      if (c < cells.size()) lines[c] = cell_lines(cells[c]);
      height = std::max(height, lines[c].size());
    }
    for (std::size_t l = 0; l < height; ++l) {
      out_.append(p_[LEFT]);
      for (std::size_t c = 0; c < widths_.size(); ++c) {
        if (c > 0) out_.append(p_[CELL_SEPARATOR]);
        std::string_view text = l < lines[c].size() ? lines[c][l] : std::string_view();
        out_.append(" ").append(text);
        // Pads to the column width plus the right-hand blank. The width is the column's maximum,
        // so the count cannot underflow; for example, width 5 and "ab" give " ab" followed by four
        // blanks.
        out_.append(widths_[c] - display_width(text) + 1, ' ');
      }
      out_.append(p_[RIGHT]).append("\n");
    }
  }

  std::string finish() {
    // This removes the line feed that rule appended after the bottom border.
    if (!out_.empty()) out_.pop_back();  // no line end after the bottom border
    return std::move(out_);
  }

 private:
  const std::array<std::string, 19>& p_;
  std::vector<std::size_t> widths_;
  std::string out_;
};

}  // namespace

// ICU's U8_NEXT advances i past one code point and yields a negative value for an ill-formed
// sequence. Each character is kept as its own byte string, so parts may differ in byte length. The
// count is checked only after the whole string has decoded.
Expected<TablePreset, std::string> TablePreset::parse(std::string_view chars) {
  std::vector<std::string> found;
  int32_t i = 0;
  const auto length = static_cast<int32_t>(chars.size());
  const auto* bytes = reinterpret_cast<const uint8_t*>(chars.data());
  while (i < length) {
    int32_t start = i;
    UChar32 c;
    U8_NEXT(bytes, i, length, c);
    if (c < 0) return unexpected(std::string("table preset is not valid UTF-8"));
    found.emplace_back(chars.substr(start, i - start));
  }
  TablePreset preset;
  if (found.size() != preset.parts.size()) {
    return unexpected(std::string("table preset must hold exactly 19 characters"));
  }
  std::move(found.begin(), found.end(), preset.parts.begin());
  return preset;
}

std::string render_table(const TablePreset& preset, const TableRow& header, const std::vector<TableRow>& rows) {
  std::size_t columns = header.size();
  // The column count is the widest of the header and the rows, so a row longer than the header
  // adds columns whose header cells are empty.
  for (const auto& r : rows) columns = std::max(columns, r.size());
  Renderer renderer(preset, columns);
  renderer.measure(header);
  for (const auto& r : rows) renderer.measure(r);

  // The order is top border, header, header rule, rows with a row rule only between consecutive
  // rows, then the bottom border. With no rows, the header rule is directly followed by the bottom
  // border.
  renderer.rule(TOP_LEFT, TOP, TOP_CROSS, TOP_RIGHT);
  renderer.row(header);
  renderer.rule(HEADER_LEFT, HEADER_RULE, HEADER_CROSS, HEADER_RIGHT);
  for (std::size_t r = 0; r < rows.size(); ++r) {
    if (r > 0) renderer.rule(ROW_LEFT, ROW_RULE, ROW_CROSS, ROW_RIGHT);
    renderer.row(rows[r]);
  }
  renderer.rule(BOTTOM_LEFT, BOTTOM, BOTTOM_CROSS, BOTTOM_RIGHT);
  return renderer.finish();
}

std::string program_table(const std::optional<std::string>& title, const TableRow& header,
                          const std::vector<TableRow>& rows) {
  // Parsed once, on the first call, and reused for every later table.
  static const TablePreset preset = *TablePreset::parse(FILE_TABLE_PRESET);
  std::string text;
  if (title) text.append(style_bold(*title)).append("\n");
  text.append(render_table(preset, header, rows)).append("\n");
  return text;
}

void print_table(const std::optional<std::string>& title, const TableRow& header, const std::vector<TableRow>& rows) {
  const std::string text = program_table(title, header, rows);
  // Written and flushed at once, so the table precedes anything printed afterwards.
  std::fwrite(text.data(), 1, text.size(), stdout);
  std::fflush(stdout);
}

}  // namespace mivora::console
