#pragma once

// What a generation covers and what it reports.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace mivora {

struct GenerateScope {
  std::string mode = "app";            // "app" or "form"
  std::optional<std::string> page_id;  // the page of a "form" run
  bool skip_shared = false;            // true leaves the shared files out

  static GenerateScope app() { return GenerateScope{}; }
  static GenerateScope form(std::string page_id, bool skip_shared = false) {
    return GenerateScope{"form", std::move(page_id), skip_shared};
  }
};

// The outcome of generate, generate_scoped and init, fields in their reporting order.
struct GenerateResult {
  std::string plugin_id;
  std::string output_dir;                  // the output folder as text
  std::vector<std::string> files_written;  // relative, "/" separated, in the order written
  std::vector<std::string> archived;       // archive paths, likewise
  std::vector<std::string> warnings;
  std::vector<std::string> errors;
  std::uint64_t duration_ms = 0;  // the handlers replace it with their own measurement
  bool success = false;
};

}  // namespace mivora
