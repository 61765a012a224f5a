#pragma once

// Running a shell command from a test and keeping what it printed. Header-only, like the rest
// of tests/support, so any test folder can use it without linking anything.

#include <sys/wait.h>

#include <cstdio>
#include <string>

namespace mivora::test_support {

struct CommandRun {
  int exit_code = -1;  // -1 when the command could not start or did not exit normally
  std::string output;  // standard output and standard error together
};

// Runs `command` through /bin/sh with standard error joined to standard output.
inline CommandRun run_command(const std::string& command) {
  CommandRun run;
  FILE* pipe = ::popen((command + " 2>&1").c_str(), "r");
  if (!pipe) return run;
  char buffer[4096];
  std::size_t n;
  while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) run.output.append(buffer, n);
  const int status = ::pclose(pipe);
  run.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return run;
}

}  // namespace mivora::test_support
