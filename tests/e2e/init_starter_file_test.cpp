// The starter payload that `init` stages in the temporary folder must not outlive a killed
// run: its name leaves the folder before the plugin writes anything, so a kill at any moment
// of the real work (Ctrl+C, or SIGKILL, which no handler sees) leaves nothing there.
//
// inotify tells the order of events in both folders without timing: the starter file is
// created and unlinked in the temporary folder, then the project's first file appears; at
// that moment the run is killed.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/inotify.h>
#include <sys/wait.h>
#include <unistd.h>

#include <set>
#include <string>

#include "../support/run_program.h"

namespace mivora::test_support {
namespace {

namespace fs = std::filesystem;

TEST(InitStarterFile, KilledDuringThePluginsWorkLeavesNoStarterFile) {
  TempDir dir;
  TempDir tmp;
  fs::create_directory(dir.path() / "app");  // watched from the start; --overwrite lets init use it

  const int events = ::inotify_init1(IN_CLOEXEC);
  ASSERT_GE(events, 0);
  const int tmp_watch = ::inotify_add_watch(events, tmp.path().c_str(), IN_CREATE | IN_DELETE);
  const int app_watch = ::inotify_add_watch(events, (dir.path() / "app").c_str(), IN_CREATE);
  ASSERT_GE(tmp_watch, 0);
  ASSERT_GE(app_watch, 0);

  std::vector<std::string> env = inherited_environment({{"TMPDIR", ""}});
  env.push_back("TMPDIR=" + tmp.path().string());
  std::vector<std::string> args = {MD_BINARY, "init", "--plugin", "vanilla-js-custom", "-o", "app", "--overwrite"};
  const pid_t pid = ::fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    const int null = ::open("/dev/null", O_RDWR);
    ::dup2(null, STDIN_FILENO);
    ::dup2(null, STDOUT_FILENO);
    ::dup2(null, STDERR_FILENO);
    if (::chdir(dir.path().c_str()) != 0) ::_exit(127);
    std::vector<char*> argv, envp;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    for (auto& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);
    ::execve(argv[0], argv.data(), envp.data());
    ::_exit(127);
  }

  std::set<std::string> staged_ever;
  std::set<std::string> staged_now;
  bool project_started = false;
  alignas(inotify_event) char buffer[8192];
  while (!project_started) {
    pollfd ready = {events, POLLIN, 0};
    // Only a guard against a run that never writes: the test does not measure anything.
    if (::poll(&ready, 1, 60000) <= 0) break;
    const ssize_t n = ::read(events, buffer, sizeof buffer);
    if (n <= 0) break;
    for (char* p = buffer; p < buffer + n && !project_started;) {
      const auto* event = reinterpret_cast<const inotify_event*>(p);
      const std::string name = event->len > 0 ? event->name : "";
      if (event->wd == app_watch) {
        project_started = true;
      } else if (event->mask & IN_CREATE) {
        staged_ever.insert(name);
        staged_now.insert(name);
      } else if (event->mask & IN_DELETE) {
        staged_now.erase(name);
      }
      p += sizeof(inotify_event) + event->len;
    }
  }
  ::kill(pid, SIGKILL);
  int status = 0;
  ::waitpid(pid, &status, 0);
  ::close(events);

  ASSERT_TRUE(project_started) << "the run wrote nothing into its output folder";
  EXPECT_EQ(staged_ever.size(), 1u);  // the starter file was staged there
  EXPECT_TRUE(staged_now.empty()) << "still named when the project's first file came: " << *staged_now.begin();
  EXPECT_TRUE(fs::is_empty(tmp.path()));
}

}  // namespace
}  // namespace mivora::test_support
