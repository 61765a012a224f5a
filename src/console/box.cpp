/*
 * Renders the result box as text: the body is split into lines, the width is taken from the widest
 * line and the title, every line is padded to that width, and only the border pieces are coloured,
 * so the body's own styling passes through. print_box writes the whole box on standard output and
 * flushes it.
 */
#include "console/box.h"

#include <algorithm>
#include <cstdio>
#include <vector>

#include "console/display_width.h"
#include "console/style.h"

namespace mivora::console {
namespace {

// Lines split at line feeds; a carriage return before a line feed goes with it, and a final
// line feed does not start an empty last line.
std::vector<std::string_view> body_lines(std::string_view body) {
  std::vector<std::string_view> lines;
  while (!body.empty()) {
    std::size_t end = body.find('\n');
    std::string_view line = body.substr(0, end);
    // A carriage return is dropped only before a line feed: "a\r\nb\r" gives "a" and "b\r".
    if (end != std::string_view::npos && !line.empty() && line.back() == '\r') {
      line.remove_suffix(1);
    }
    lines.push_back(line);
    if (end == std::string_view::npos) break;
    body.remove_prefix(end + 1);
  }
  return lines;
}

std::string repeat(std::string_view piece, std::size_t count) {
  std::string out;
  out.reserve(piece.size() * count);
  for (std::size_t i = 0; i < count; ++i) out.append(piece);
  return out;
}

}  // namespace

std::string render_box(std::string_view body, std::string_view title, std::string_view colour_name) {
  auto lines = body_lines(body);
  std::size_t title_width = display_width(title);
  std::size_t widest = 0;
  for (auto line : lines) widest = std::max(widest, display_width(line));
  // Every row ends up width + 4 columns wide. With the title "Done" (4) and a widest line of 3,
  // width is max(3, 8) = 8, the top row gets 8 - 4 - 2 = 2 dashes, and each row spans 12 columns.
  std::size_t width = std::max(widest, title_width + 4);

  std::string top = "╭── ";
  top.append(title).append(" ").append(repeat("─", width - title_width - 2)).append("╮");
  std::string out = colorize(colour_name, top);
  out.push_back('\n');

  std::string side = colorize(colour_name, "│");
  for (auto line : lines) {
    out.append(side).append(" ").append(line);
    // Padding counts display columns, not bytes: with width 8, a line of two wide characters (4
    // columns) gets 4 spaces, and escape codes add none.
    out.append(width - display_width(line), ' ');
    out.append(" ").append(side).append("\n");
  }

  std::string bottom = "╰" + repeat("─", width + 2) + "╯";
  out.append(colorize(colour_name, bottom)).append("\n");
  return out;
}

void print_box(std::string_view body, std::string_view title, std::string_view colour_name) {
  std::string text = render_box(body, title, colour_name);
  std::fwrite(text.data(), 1, text.size(), stdout);
  std::fflush(stdout);
}

}  // namespace mivora::console
