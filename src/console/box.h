#pragma once

// The rounded box that frames the result of a command:
//
//   ╭── Title ───────╮
//   │ body line      │
//   ╰────────────────╯
//
// The box is as wide as the widest body line or the title plus four, whichever is more,
// measured in display columns. Borders and the title take the colour; the body is printed
// as given (it may carry its own styling).

#include <string>
#include <string_view>

namespace mivora::console {

// The box as text, every line ended by a line feed.
std::string render_box(std::string_view body, std::string_view title, std::string_view colour_name);

// Prints render_box() on standard output.
void print_box(std::string_view body, std::string_view title, std::string_view colour_name);

}  // namespace mivora::console
