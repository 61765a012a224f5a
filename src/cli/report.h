#pragma once

// Lines a run writes on standard error for its own refusals: the whole line styled.

#include <string_view>

namespace mivora::cli {

// "ERROR: {message}" in the error style, on standard error.
void print_error_line(std::string_view message);
// The text as it is, in the warning style (hints such as "Hint: ..."), on standard error.
void print_warning_line(std::string_view text);
// The text as it is, the whole line in the error style, on standard error.
void print_error_styled_line(std::string_view text);

}  // namespace mivora::cli
