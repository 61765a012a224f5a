#include "cli/report.h"

#include <cstdio>
#include <string>

#include "console/style.h"

namespace mivora::cli {
namespace {

void write_stderr_line(const std::string& styled) {
  std::string line = styled + "\n";
  std::fflush(stdout);  // keep the order of the two streams when they share one terminal
  std::fwrite(line.data(), 1, line.size(), stderr);
  std::fflush(stderr);
}

}  // namespace

void print_error_line(std::string_view message) {
  write_stderr_line(console::style_error("ERROR: " + std::string(message)));
}

void print_warning_line(std::string_view text) { write_stderr_line(console::style_warning(text)); }

void print_error_styled_line(std::string_view text) { write_stderr_line(console::style_error(text)); }

}  // namespace mivora::cli
