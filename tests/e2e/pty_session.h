#pragma once

// Runs the real program on a pseudo-terminal, for end-to-end tests of the interactive
// prompts: wait for a text to appear, type keys, collect what the terminal showed.
//
//   PtySession s({"init"}, {.cwd = dir.path()});
//   ASSERT_TRUE(s.wait_for("? Plugin"));
//   s.send("\r");
//   PtyExit e = s.finish();

#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "../support/run_program.h"

namespace mivora::test_support {

struct PtyOptions {
  std::filesystem::path cwd;
  std::map<std::string, std::string> env = {};
  std::filesystem::path binary = MD_BINARY;
};

struct PtyExit {
  int exit_code = -1;          // when the program exited normally
  int signal = 0;              // when a signal ended it
  bool echo_restored = false;  // the terminal's line mode and echo as they were at the start
};

class PtySession {
 public:
  PtySession(const std::vector<std::string>& args, const PtyOptions& options) {
    // Variables that change colours or plugin lookup are dropped, so the screen is plain
    // text whatever the calling shell set.
    std::vector<std::string> env_strings = inherited_environment(options.env, {"TERM"});
    env_strings.push_back("CLICOLOR=0");
    env_strings.push_back("TERM=xterm");
    for (const auto& [name, value] : options.env) env_strings.push_back(name + "=" + value);

    std::vector<std::string> argv_strings{options.binary.string()};
    argv_strings.insert(argv_strings.end(), args.begin(), args.end());

    winsize size{};
    size.ws_row = 50;
    size.ws_col = 200;
    pid_ = ::forkpty(&master_, nullptr, nullptr, &size);
    if (pid_ < 0) throw std::runtime_error("forkpty failed");
    if (pid_ == 0) {
      std::vector<char*> argv;
      for (auto& a : argv_strings) argv.push_back(a.data());
      argv.push_back(nullptr);
      std::vector<char*> envp;
      for (auto& e : env_strings) envp.push_back(e.data());
      envp.push_back(nullptr);
      if (::chdir(options.cwd.c_str()) != 0) ::_exit(127);
      ::execve(argv[0], argv.data(), envp.data());
      ::_exit(127);
    }
    ::tcgetattr(master_, &initial_mode_);
  }

  ~PtySession() {
    if (pid_ > 0 && !reaped_) {
      ::kill(pid_, SIGKILL);
      ::waitpid(pid_, nullptr, 0);
    }
    if (master_ >= 0) ::close(master_);
  }
  PtySession(const PtySession&) = delete;
  PtySession& operator=(const PtySession&) = delete;

  // Reads until `text` shows up after the previous match; false on timeout or end of output.
  bool wait_for(const std::string& text, std::chrono::milliseconds timeout = std::chrono::seconds(30)) {
    auto deadline = std::chrono::steady_clock::now() + timeout;
    for (;;) {
      if (auto found = transcript_.find(text, mark_); found != std::string::npos) {
        mark_ = found + text.size();
        return true;
      }
      auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
      if (left.count() <= 0 || !read_some(static_cast<int>(left.count()))) return false;
    }
  }

  void send(const std::string& keys) {
    ssize_t n = ::write(master_, keys.data(), keys.size());
    (void)n;
  }

  // Reads to the end of output and reaps the program.
  PtyExit finish(std::chrono::milliseconds timeout = std::chrono::seconds(30)) {
    auto deadline = std::chrono::steady_clock::now() + timeout;
    for (;;) {
      auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
      if (left.count() <= 0 || !read_some(static_cast<int>(left.count()))) break;
    }
    PtyExit result;
    termios mode{};
    if (::tcgetattr(master_, &mode) == 0) {
      const tcflag_t line_mode = ICANON | ECHO;
      result.echo_restored = (mode.c_lflag & line_mode) == (initial_mode_.c_lflag & line_mode);
    }
    int status = 0;
    if (::waitpid(pid_, &status, 0) == pid_) {
      reaped_ = true;
      if (WIFEXITED(status)) result.exit_code = WEXITSTATUS(status);
      if (WIFSIGNALED(status)) result.signal = WTERMSIG(status);
    }
    return result;
  }

  // Everything the terminal received, escape sequences included.
  const std::string& transcript() const { return transcript_; }

  // The terminal's mode right now (the program's raw mode while it prompts).
  bool line_mode_now() const {
    termios mode{};
    return ::tcgetattr(master_, &mode) == 0 && (mode.c_lflag & ICANON) != 0;
  }

 private:
  bool read_some(int timeout_ms) {
    pollfd fd{master_, POLLIN, 0};
    if (::poll(&fd, 1, timeout_ms) <= 0) return false;
    char buffer[4096];
    ssize_t n = ::read(master_, buffer, sizeof buffer);
    if (n <= 0) return false;  // EIO once the program has gone
    transcript_.append(buffer, static_cast<std::size_t>(n));
    return true;
  }

  pid_t pid_ = -1;
  int master_ = -1;
  bool reaped_ = false;
  termios initial_mode_{};
  std::string transcript_;
  std::size_t mark_ = 0;
};

}  // namespace mivora::test_support
