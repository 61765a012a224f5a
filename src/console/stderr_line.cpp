/*
 * Writes finished lines on standard error after flushing standard output; print_warning_line first
 * styles the whole line in the warning colour.
 */
#include "console/stderr_line.h"

#include <cstdio>
#include <string>

#include "console/style.h"

namespace mivora::console {

void write_stderr_line(std::string_view line) {
  std::string text(line);
  text.push_back('\n');
  std::fflush(stdout);
  std::fwrite(text.data(), 1, text.size(), stderr);
  std::fflush(stderr);
}

void print_warning_line(std::string_view text) { write_stderr_line(style_warning(text)); }

}  // namespace mivora::console
