#pragma once

// strace for end-to-end tests that make chosen system calls of the real program fail
// (`-e inject=CALL:error=EIO:when=N`), as a failing disk would.

#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "run_program.h"

namespace mivora::test_support {

// strace from the search path, when it is installed and may trace here; empty otherwise.
inline std::filesystem::path usable_strace() {
  const char* search = std::getenv("PATH");
  std::string folders = search != nullptr ? search : "/usr/bin:/bin";
  for (std::size_t start = 0; start <= folders.size();) {
    const std::size_t end = std::min(folders.find(':', start), folders.size());
    const std::filesystem::path candidate = std::filesystem::path(folders.substr(start, end - start)) / "strace";
    start = end + 1;
    if (::access(candidate.c_str(), X_OK) != 0) continue;
    if (run_program({"-qq", "-o", "/dev/null", "/bin/true"}, {.binary = candidate}).exit_code != 0) return {};
    return candidate;
  }
  return {};
}

// `err` without the notes strace itself writes there (lines beginning with its own name).
inline std::string without_strace_notes(const std::string& err, const std::filesystem::path& strace) {
  const std::string note = strace.string() + ": ";
  std::string kept;
  for (std::size_t start = 0; start < err.size();) {
    const std::size_t end = std::min(err.find('\n', start), err.size() - 1) + 1;
    if (err.compare(start, note.size(), note) != 0) kept += err.substr(start, end - start);
    start = end;
  }
  return kept;
}

// The sanitizer build's options for a traced program: its leak check cannot run under a
// tracer and would end the program with its own error.
inline std::string untraced_leaks() {
  const char* options = std::getenv("ASAN_OPTIONS");
  return std::string(options != nullptr ? options : "") + ":detect_leaks=0";
}

}  // namespace mivora::test_support
