// Every status, listing and lock call of a run failed in turn, as a failing disk would fail
// it: each run ends either with an ERROR and the project exactly as it was (no lock file, no
// temporary file, no new folder left), or as the very project the run makes without the
// fault. A failed look taken for "nothing there" shows up here as a third outcome: a run
// that replaced the user's index.html, wrote a new manifest over the pages' records, or left
// a new project's folder holding its lock.
//
// strace fails the N-th newfstatat, getdents64 or flock call (`inject=CALL:error=EIO:when=N`)
// for N over every call the run makes without the fault. strace counts the calls of each
// thread apart, so a trial fails the N-th call of every thread that makes that many; the
// program's own calls of its main thread come after those of the dynamic loader, which are
// left alone (the program would not start). Trials run side by side in threads.

#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>
#include <ostream>
#include <regex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "../support/run_program.h"
#include "../support/strace.h"

namespace mivora::test_support {
namespace {

namespace fs = std::filesystem;

// Two pages of the smallest kind, for a plugin that supports init: few files, few calls.
const char* const PAYLOAD = R"({
  "appConfig": {"appName": "Shop", "appCode": "shop", "plugin": "vanilla-js-custom",
                "apiBaseUrl": "http://localhost:3032/api/shop"},
  "pages": [
    {"pageId": "customers", "pageTitle": "Customers", "apiPath": "customers", "primaryKey": "id",
     "displayField": "id", "fields": [{"name": "id", "label": "Id", "type": "text", "inTable": true}]},
    {"pageId": "products", "pageTitle": "Products", "apiPath": "products", "primaryKey": "id",
     "displayField": "id", "fields": [{"name": "id", "label": "Id", "type": "text", "inTable": true}]}
  ]
})";

using Args = std::vector<std::string>;

const Args GENERATE = {"generate", "-p", "frontend/payload/app-config.json", "--project", "shop"};
const Args FORM_PAGE = {"--scope", "form", "--page"};

Args with(Args args, const Args& more) {
  args.insert(args.end(), more.begin(), more.end());
  return args;
}

struct Scenario {
  const char* name;  // for the test's name
  const char* shown;
  std::vector<Args> setup;  // run one after the other before the command, each to succeed
  Args command;
};

const Scenario SCENARIOS[] = {
    {"GenerateOverwrite", "generate --overwrite", {GENERATE}, with(GENERATE, {"--overwrite"})},
    {"GenerateFormScope",
     "generate --scope form",
     {GENERATE, with(GENERATE, with(FORM_PAGE, {"customers", "--overwrite"}))},
     with(GENERATE, with(FORM_PAGE, {"products", "--overwrite"}))},
    {"InitOverwrite",
     "init --overwrite",
     {GENERATE, with(GENERATE, with(FORM_PAGE, {"customers", "--overwrite"}))},
     {"init", "--plugin", "vanilla-js-custom", "-o", "frontend/apps/shop", "--no-auth", "--overwrite"}},
    {"AuthCreate", "auth --create", {GENERATE}, {"auth", "--create", "--project", "shop"}},
    {"AuthRemoveForce",
     "auth --remove --force",
     {GENERATE, {"auth", "--create", "--project", "shop"}},
     {"auth", "--remove", "--force", "--project", "shop"}},
    {"GenerateOverTheOverlay",
     "generate --overwrite over the overlay",
     {GENERATE, {"auth", "--create", "--project", "shop"}},
     with(GENERATE, {"--overwrite"})},
    {"FreshGenerate", "a fresh generate", {}, GENERATE},
};

// The command as the test's parameter is shown.
void PrintTo(const Scenario& scenario, std::ostream* out) { *out << scenario.shown; }

const char* const CALLS[] = {"newfstatat", "getdents64", "flock"};

// A trial's folder: `root` holds the project ("project", the current folder of the run) and
// the run's temporary folder ("tmp"), so that a temporary file left behind shows; the
// program's output lies beside it.
struct TrialFolder {
  TempDir dir{"md-sweep"};
  fs::path root() const { return dir.path() / "root"; }
  fs::path project() const { return root() / "project"; }
  fs::path tmp() const { return root() / "tmp"; }
};

// Everything under `root` with the times of the manifest masked: two runs a second apart
// write the same project.
std::map<std::string, std::string> timeless_tree(const fs::path& root) {
  static const std::regex TIME(R"(\d{4}-\d\d-\d\dT\d\d:\d\d:\d\dZ)");
  std::map<std::string, std::string> tree = entry_tree(root);
  for (auto& [name, bytes] : tree) bytes = std::regex_replace(bytes, TIME, "<time>");
  return tree;
}

// The names whose entries differ, for the failure message.
std::string differences(const std::map<std::string, std::string>& want, const std::map<std::string, std::string>& got) {
  std::string names;
  for (const auto& [name, bytes] : want) {
    auto it = got.find(name);
    if (it == got.end()) names += " -" + name;
    else if (it->second != bytes) names += " ~" + name;
  }
  for (const auto& [name, bytes] : got) {
    if (!want.contains(name)) names += " +" + name;
  }
  return names;
}

struct Outcome {
  int exit_code = -1;
  std::string out;
  std::string err;
};

// Runs strace with `strace_args`, the program and `command` in the trial's project folder,
// with the trial's temporary folder. Safe to call from several threads at once: posix_spawn
// opens the child's files in the child only.
Outcome run_traced(const fs::path& strace, const TrialFolder& trial, const Args& strace_args, const Args& command) {
  Args args = {strace.string()};
  args.insert(args.end(), strace_args.begin(), strace_args.end());
  args.push_back(MD_BINARY);
  args.insert(args.end(), command.begin(), command.end());
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  std::vector<std::string> env = inherited_environment({{"TMPDIR", ""}, {"ASAN_OPTIONS", ""}});
  env.push_back("TMPDIR=" + trial.tmp().string());
  env.push_back("ASAN_OPTIONS=" + untraced_leaks());
  std::vector<char*> envp;
  for (std::string& e : env) envp.push_back(e.data());
  envp.push_back(nullptr);

  const fs::path out = trial.dir.path() / "out.txt";
  const fs::path err = trial.dir.path() / "err.txt";
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_addopen(&actions, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_addchdir_np(&actions, trial.project().c_str());
  pid_t pid = -1;
  const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  Outcome outcome;
  if (spawned != 0) return outcome;
  int status = 0;
  ::waitpid(pid, &status, 0);
  if (WIFEXITED(status)) outcome.exit_code = WEXITSTATUS(status);
  outcome.out = read_file(out);
  outcome.err = without_strace_notes(read_file(err), strace);
  return outcome;
}

// How many calls of each kind the busiest thread makes, and how many of the main thread's
// newfstatat calls are the dynamic loader's (those before its first rseq call, which the C
// library makes once the program's libraries are loaded).
struct CallCounts {
  std::map<std::string, int> most;
  int loader_stats = 0;
};

CallCounts count_calls(const std::string& trace) {
  CallCounts counts;
  std::map<std::pair<std::string, std::string>, int> per_thread;
  std::istringstream lines(trace);
  std::string line;
  std::string main_thread;
  bool started = false;
  while (std::getline(lines, line)) {
    std::istringstream words(line);
    std::string thread;
    std::string call;
    words >> thread >> call;
    const std::size_t paren = call.find('(');
    if (paren == std::string::npos) continue;  // "<... resumed>" and exits
    call.resize(paren);
    if (main_thread.empty()) main_thread = thread;
    if (call == "rseq") {
      if (thread == main_thread) started = true;
      continue;
    }
    if (thread == main_thread && !started && call == "newfstatat") ++counts.loader_stats;
    const int n = ++per_thread[{thread, call}];
    counts.most[call] = std::max(counts.most[call], n);
  }
  return counts;
}

// A copy of `from` in a new trial folder.
void copy_project(const TrialFolder& from, const TrialFolder& to) {
  fs::copy(from.root(), to.root(), fs::copy_options::recursive | fs::copy_options::copy_symlinks);
}

struct Trial {
  std::string call;
  int n = 0;
};

class FailingCalls : public testing::TestWithParam<Scenario> {};

TEST_P(FailingCalls, EachStatusListingAndLockCallOfTheRunFailsCleanly) {
  const fs::path strace = usable_strace();
  if (strace.empty()) GTEST_SKIP() << "strace is not installed or may not trace here";
  const Scenario& scenario = GetParam();
  SCOPED_TRACE(scenario.shown);
  TrialFolder base;
  fs::create_directories(base.project() / "frontend" / "payload");
  fs::create_directories(base.tmp());
  write_file(base.project() / "frontend" / "payload" / "app-config.json", PAYLOAD);
  for (const Args& step : scenario.setup) {
    RunResult r = run_program(step, {.cwd = base.project(), .env = {{"TMPDIR", base.tmp().string()}}});
    ASSERT_EQ(r.exit_code, 0) << r.out << r.err;
  }
  // The landing page is the user's own once changed: a run keeps it, a run that took a failed
  // look at it for "no index.html" would replace it.
  const fs::path index = base.project() / "frontend" / "apps" / "shop" / "index.html";
  if (fs::exists(index)) write_file(index, read_file(index) + "<!-- the user's own line -->\n");
  const auto before = entry_tree(base.root());

  // The run without a fault: its calls, and the project it makes.
  TrialFolder free_run;
  copy_project(base, free_run);
  const fs::path trace = free_run.dir.path() / "trace.txt";
  Outcome done =
      run_traced(strace, free_run, {"-f", "-qq", "-o", trace.string(), "-e", "trace=rseq,newfstatat,getdents64,flock"},
                 scenario.command);
  ASSERT_EQ(done.exit_code, 0) << done.out << done.err;
  const auto made = timeless_tree(free_run.root());
  const CallCounts counts = count_calls(read_file(trace));
  ASSERT_GT(counts.most.at("newfstatat"), counts.loader_stats);

  std::vector<Trial> trials;
  for (const char* call : CALLS) {
    const int first = std::string(call) == "newfstatat" ? counts.loader_stats + 1 : 1;
    const int last = counts.most.contains(call) ? counts.most.at(call) : 0;
    for (int n = first; n <= last; ++n) trials.push_back({call, n});
  }

  std::mutex failures_mutex;
  std::vector<std::string> failures;
  std::atomic<std::size_t> next{0};
  auto work = [&] {
    for (std::size_t i = next++; i < trials.size(); i = next++) {
      const Trial& t = trials[i];
      TrialFolder trial;
      copy_project(base, trial);
      const std::string inject = "inject=" + t.call + ":error=EIO:when=" + std::to_string(t.n);
      Outcome o = run_traced(strace, trial, {"-f", "-qq", "-o", "/dev/null", "-e", "trace=" + t.call, "-e", inject},
                             scenario.command);
      std::string wrong;
      if (o.exit_code == 1) {
        const bool said = o.err.find("ERROR") != std::string::npos || o.out.find("ERROR") != std::string::npos;
        const auto after = entry_tree(trial.root());
        if (!said) wrong = "exit 1 without an ERROR";
        else if (after != before) wrong = "failed, yet changed:" + differences(before, after);
      } else if (o.exit_code == 0) {
        const auto after = timeless_tree(trial.root());
        if (after != made) wrong = "succeeded with another project:" + differences(made, after);
      } else {
        wrong = "exit " + std::to_string(o.exit_code);
      }
      if (wrong.empty()) continue;
      const std::lock_guard lock(failures_mutex);
      failures.push_back(t.call + " #" + std::to_string(t.n) + ": " + wrong + "\n" + o.err);
    }
  };
  const unsigned workers = std::clamp(std::thread::hardware_concurrency(), 2u, 8u);
  std::vector<std::thread> threads;
  for (unsigned w = 0; w < workers; ++w) threads.emplace_back(work);
  for (std::thread& thread : threads) thread.join();

  std::sort(failures.begin(), failures.end());
  EXPECT_TRUE(failures.empty()) << failures.size() << " of " << trials.size() << " trials ended wrong:\n"
                                << [&] {
                                     std::string text;
                                     for (const std::string& f : failures) text += f + "\n";
                                     return text;
                                   }();
}

INSTANTIATE_TEST_SUITE_P(Runs, FailingCalls, testing::ValuesIn(SCENARIOS),
                         [](const testing::TestParamInfo<Scenario>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace mivora::test_support
