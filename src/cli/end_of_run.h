#pragma once

// What a run that succeeded prints when it ends, made in full before it keeps its changes.
// Once they are kept, a run that can get no more memory must still say what it did: writing
// this text asks for none, so the outcome printed is always the outcome on disk. (A run that
// fails makes its report after taking its changes back, where running out of memory changes
// nothing: it then ends with "ERROR: out of memory" instead.)

#include <string>
#include <string_view>

namespace mivora::cli {

struct EndOfRunReport {
  std::string warnings;  // whole lines for standard error
  std::string summary;   // for standard output

  // The text as one line in the warning style, on standard error.
  void add_warning_line(std::string_view text);
  // Writes the warnings, then the summary, and flushes both streams; asks for no memory.
  void print() const noexcept;
};

}  // namespace mivora::cli
