#pragma once

// A failed run takes its changes back; a change it could not take back (the disk full, a
// folder made read-only meanwhile) is named in what the run reports, so that the user knows
// which file is not as it was.

#include <filesystem>
#include <string>
#include <vector>

#include "cli/command_error.h"

namespace mivora::cli {

// The error with "; could not put back '{path}'" after its message per path; the error as it
// is when every change was put back.
CommandError with_not_put_back(CommandError error, const std::vector<std::filesystem::path>& not_put_back);

// Adds "could not put back '{path}'" per path to a failed result's errors.
void add_not_put_back(std::vector<std::string>& errors, const std::vector<std::filesystem::path>& not_put_back);

}  // namespace mivora::cli
