/*
 * Brings the shared test file helpers into mivora::testing and adds touch, which writes a file.
 */
#pragma once

#include <filesystem>
#include <string>

#include "../support/files.h"

namespace mivora::testing {

using test_support::read_file;
using test_support::TempDir;

// The text defaults to empty, and test_support::write_file does the writing itself.
inline void touch(const std::filesystem::path& p, const std::string& text = "") { test_support::write_file(p, text); }

}  // namespace mivora::testing
