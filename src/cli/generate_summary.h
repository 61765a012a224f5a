#pragma once

// The reports that end a `generate` run, on standard output: the green summary box with the
// table of written files, the archived files and the warnings; or the red failure box with
// one line per error. The first is made as text, before the run keeps its changes
// (end_of_run.h).

#include <cstdint>
#include <string>
#include <vector>

namespace mivora::cli {

struct GenerateSummary {
  std::string plugin_id;
  std::string output;
  const std::vector<std::string>& written;
  const std::vector<std::string>& archived;
  const std::vector<std::string>& warnings;
  std::uint64_t duration_ms = 0;
};

// The green box, the table of written files, the archived files and the warnings, as the
// text to print.
std::string generate_success_text(const GenerateSummary& summary);

// "Generate failed" and "  ERROR: {}" per error; nothing else.
void print_generate_failure(const std::vector<std::string>& errors);

// Rows "1", "2", ... beside each text, for the file tables.
std::vector<std::vector<std::string>> numbered_rows(const std::vector<std::string>& texts);

}  // namespace mivora::cli
