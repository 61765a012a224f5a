// Ctrl+Z at a prompt under a real shell with job control: the shell gets its terminal back
// in line mode, and after `fg` the prompt reads single keys again. Needs tmux (a shell with
// job control cannot run on a bare pseudo-terminal whose process group is orphaned). The
// shell is dash, which, unlike bash, does not save and restore a stopped job's terminal
// modes itself.

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <thread>

#include "../support/process.h"
#include "../support/run_program.h"

namespace mivora::test_support {
namespace {

// What `command` prints on standard output; what tmux says on standard error is dropped.
std::string run_shell(const std::string& command) { return run_command("(exec 2>/dev/null; " + command + ")").output; }

class TmuxShell {
 public:
  explicit TmuxShell(const std::filesystem::path& cwd) : socket_("md-test-" + std::to_string(::getpid())) {
    run_shell("cd '" + cwd.string() + "' && env -u CLICOLOR_FORCE CLICOLOR=0 tmux -L " + socket_ +
              " new-session -d -s t -x 160 -y 50 'env PS1=\"shell> \" dash -i'");
  }
  ~TmuxShell() { run_shell("tmux -L " + socket_ + " kill-server"); }

  void keys(const std::string& args) { run_shell("tmux -L " + socket_ + " send-keys -t t " + args); }
  std::string screen() { return run_shell("tmux -L " + socket_ + " capture-pane -p -t t"); }

  bool wait_for(const std::string& text, int times = 1) {
    for (int i = 0; i < 100; ++i) {
      std::string now = screen();
      int found = 0;
      for (auto at = now.find(text); at != std::string::npos; at = now.find(text, at + 1)) ++found;
      if (found >= times) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return false;
  }

 private:
  std::string socket_;
};

TEST(JobControl, SuspendedPromptLeavesLineModeAndResumesRaw) {
  if (run_shell("command -v tmux").empty() || run_shell("command -v dash").empty()) {
    GTEST_SKIP() << "needs tmux and dash";
  }
  TempDir dir;
  TmuxShell shell(dir.path());
  ASSERT_TRUE(shell.wait_for("shell>")) << shell.screen();
  shell.keys("'" + std::string(MD_BINARY) + " init' Enter");
  ASSERT_TRUE(shell.wait_for("? Plugin")) << shell.screen();
  shell.keys("Enter");
  ASSERT_TRUE(shell.wait_for("? Output directory")) << shell.screen();

  shell.keys("C-z");
  ASSERT_TRUE(shell.wait_for("Stopped")) << shell.screen();
  shell.keys("'stty -a | grep -o -w -- -icanon || echo line-mode-on' Enter");
  ASSERT_TRUE(shell.wait_for("line-mode-on", 2)) << shell.screen();  // the command, then its output

  shell.keys("fg Enter");
  // Ctrl+U would erase "ab" in line mode; in raw mode the prompt ignores it.
  shell.keys("ab C-u c Enter");
  ASSERT_TRUE(shell.wait_for("✔ Output directory · abc\n")) << shell.screen();
  shell.keys("C-c");
  shell.keys("'stty -a | grep -o -w -- -echo || echo echo-on' Enter");
  EXPECT_TRUE(shell.wait_for("echo-on", 2)) << shell.screen();
}

}  // namespace
}  // namespace mivora::test_support
