#pragma once

// One finished line on standard error, for refusals, hints and warnings.

#include <string_view>

namespace mivora::console {

// Writes `line` (already styled) and a line feed on standard error. Standard output is
// flushed first, so the two streams keep their order when they share one terminal.
void write_stderr_line(std::string_view line);

// The text as it is, the whole line in the warning style (256-colour 11).
void print_warning_line(std::string_view text);

}  // namespace mivora::console
