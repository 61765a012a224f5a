#include "cli/report.h"

#include <string>

#include "console/stderr_line.h"
#include "console/style.h"

namespace mivora::cli {

void print_error_line(std::string_view message) {
  console::write_stderr_line(console::style_error("ERROR: " + std::string(message)));
}

void print_warning_line(std::string_view text) { console::print_warning_line(text); }

void print_error_styled_line(std::string_view text) { console::write_stderr_line(console::style_error(text)); }

}  // namespace mivora::cli
