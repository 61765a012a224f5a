#pragma once

// Runs the real program as a child process and captures what it prints, for end-to-end
// tests. Header-only so every end-to-end test folder can include it.
//
//   TempDir dir;
//   RunResult r = run_program({"validate", "-p", "app.json"}, {.cwd = dir.path()});
//   EXPECT_EQ(r.exit_code, 0);
//
// The child starts from this process's environment without the variables that change the
// program's behaviour (MIVORA_DEDADIZA_PLUGINS_DIR, CLICOLOR, CLICOLOR_FORCE, NO_COLOR), so
// results do not depend on the calling shell; RunOptions::env sets variables for one run.

#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <initializer_list>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "files.h"

extern char** environ;

namespace mivora::test_support {

// This process's environment for a child, without the variables that change the program's
// behaviour, without those in `also_dropped` and without those the caller sets itself.
inline std::vector<std::string> inherited_environment(const std::map<std::string, std::string>& overridden,
                                                      std::initializer_list<std::string_view> also_dropped = {}) {
  static const char* const CLEARED[] = {"MIVORA_DEDADIZA_PLUGINS_DIR", "CLICOLOR", "CLICOLOR_FORCE", "NO_COLOR"};
  std::vector<std::string> entries;
  for (char** e = environ; *e != nullptr; ++e) {
    std::string entry = *e;
    std::string name = entry.substr(0, entry.find('='));
    bool drop = overridden.count(name) > 0;
    for (const char* cleared : CLEARED) drop = drop || name == cleared;
    for (std::string_view dropped : also_dropped) drop = drop || name == dropped;
    if (!drop) entries.push_back(entry);
  }
  return entries;
}

struct RunOptions {
  std::filesystem::path cwd = {};               // empty: a fresh temporary folder
  std::map<std::string, std::string> env = {};  // set for this run
  std::string stdin_text = {};                  // fed to standard input, then closed
  std::filesystem::path binary = MD_BINARY;
};

struct RunResult {
  std::string out;
  std::string err;
  int exit_code = -1;  // -1 when the program did not exit normally
};

inline RunResult run_program(const std::vector<std::string>& args, const RunOptions& options = {}) {
  std::unique_ptr<TempDir> scratch;
  std::filesystem::path cwd = options.cwd;
  if (cwd.empty()) {
    scratch = std::make_unique<TempDir>();
    cwd = scratch->path();
  }

  std::vector<std::string> env_strings = inherited_environment(options.env);
  for (const auto& [name, value] : options.env) env_strings.push_back(name + "=" + value);

  std::vector<char*> argv;
  std::string binary = options.binary.string();
  argv.push_back(binary.data());
  std::vector<std::string> arg_copies(args);
  for (auto& a : arg_copies) argv.push_back(a.data());
  argv.push_back(nullptr);
  std::vector<char*> envp;
  for (auto& e : env_strings) envp.push_back(e.data());
  envp.push_back(nullptr);

  int in_pipe[2], out_pipe[2], err_pipe[2];
  if (::pipe(in_pipe) != 0 || ::pipe(out_pipe) != 0 || ::pipe(err_pipe) != 0) {
    throw std::runtime_error("pipe failed");
  }
  pid_t pid = ::fork();
  if (pid < 0) throw std::runtime_error("fork failed");
  if (pid == 0) {
    ::dup2(in_pipe[0], STDIN_FILENO);
    ::dup2(out_pipe[1], STDOUT_FILENO);
    ::dup2(err_pipe[1], STDERR_FILENO);
    for (int fd : {in_pipe[0], in_pipe[1], out_pipe[0], out_pipe[1], err_pipe[0], err_pipe[1]}) {
      ::close(fd);
    }
    if (::chdir(cwd.c_str()) != 0) ::_exit(127);
    ::execve(argv[0], argv.data(), envp.data());
    ::_exit(127);
  }
  ::close(in_pipe[0]);
  ::close(out_pipe[1]);
  ::close(err_pipe[1]);

  // Feed standard input in one go (small texts only), then read both streams together so
  // neither pipe can fill up and stall the child.
  if (!options.stdin_text.empty()) {
    ssize_t ignored = ::write(in_pipe[1], options.stdin_text.data(), options.stdin_text.size());
    (void)ignored;
  }
  ::close(in_pipe[1]);

  RunResult result;
  pollfd fds[2] = {{out_pipe[0], POLLIN, 0}, {err_pipe[0], POLLIN, 0}};
  std::string* sinks[2] = {&result.out, &result.err};
  int open_streams = 2;
  while (open_streams > 0) {
    if (::poll(fds, 2, -1) < 0) break;
    for (int i = 0; i < 2; ++i) {
      if (fds[i].fd < 0 || fds[i].revents == 0) continue;
      char buffer[4096];
      ssize_t n = ::read(fds[i].fd, buffer, sizeof buffer);
      if (n > 0) {
        sinks[i]->append(buffer, static_cast<std::size_t>(n));
      } else {
        ::close(fds[i].fd);
        fds[i].fd = -1;
        --open_streams;
      }
    }
  }
  int status = 0;
  ::waitpid(pid, &status, 0);
  if (WIFEXITED(status)) result.exit_code = WEXITSTATUS(status);
  return result;
}

// The program under `timeout`: a run that hangs (on a FIFO, say) fails the test with exit
// code 124 instead of stalling the whole suite.
inline RunResult run_bounded(const std::vector<std::string>& args, RunOptions options = {}) {
  std::vector<std::string> bounded = {"--kill-after=5", "60", options.binary.string()};
  bounded.insert(bounded.end(), args.begin(), args.end());
  options.binary = "/usr/bin/timeout";
  return run_program(bounded, options);
}

}  // namespace mivora::test_support
