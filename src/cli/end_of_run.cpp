#include "cli/end_of_run.h"

#include <cstdio>

#include "console/style.h"

namespace mivora::cli {

void EndOfRunReport::add_warning_line(std::string_view text) {
  warnings.append(console::style_warning(text)).push_back('\n');
}

void EndOfRunReport::print() const noexcept {
  // Standard error is unbuffered; standard output falls back to writing unbuffered when no
  // memory is left for its buffer.
  std::fflush(stdout);
  std::fwrite(warnings.data(), 1, warnings.size(), stderr);
  std::fflush(stderr);
  std::fwrite(summary.data(), 1, summary.size(), stdout);
  std::fflush(stdout);
}

}  // namespace mivora::cli
