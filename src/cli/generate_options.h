#pragma once

// The checks `generate` makes before any work: where the output goes, whether a page is
// named for a single-page run, where the payload file is, and whether an existing output
// folder may be written into. Each refusal is printed here, in its own words.

#include <filesystem>
#include <optional>

#include "cli/args.h"

namespace mivora::cli {

// The output folder: --output as given, or --project (trimmed, checked) under the frontend
// path, either without detours through folders that do not exist (project::without_detours).
// Nothing after a printed refusal (neither or both given, an empty output path, a blank or
// unsafe name, a line break in a path or name).
std::optional<std::filesystem::path> choose_output_folder(const GenerateArgs& args);

// The payload file and output folder of a run whose options passed every check, or nothing
// after a printed refusal.
struct GenerateTarget {
  std::filesystem::path output;
  std::filesystem::path payload_file;
};
std::optional<GenerateTarget> check_generate_options(const GenerateArgs& args);

}  // namespace mivora::cli
