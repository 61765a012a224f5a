// A run whose memory runs out, at whatever moment, ends in one of two ways: with the one line
// "ERROR: out of memory", exit code 1, and every file as it was (no lock file left, no new
// folder); or, when all its changes were kept already, as the complete run, exit code 0, its
// whole report printed. Never a kept run that says it failed, never an abort.
//
// The program runs with an allocator preloaded (shim/failing_allocator.cpp) that refuses
// every allocation from the k-th on, counted from the start of `main`; k is spread over the
// whole of each run, more densely at its ends (reading the command line; the report that
// follows the kept changes), and the trials run side by side.

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <functional>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "../../support/files.h"
#include "../../support/project_times.h"
#include "../../support/run_program.h"
#include "../../support/sanitized_build.h"

namespace mivora::test_support {
namespace {

namespace fs = std::filesystem;

const fs::path EXAMPLE = fs::path(MD_SOURCE_DIR) / "examples/auth-crud.json";

// A run of the program in `root` (its temporary folder inside it too), its allocations from
// the `failing_from`-th on refused (0: none); with `count_to`, the number of allocations the
// run asked for is written there.
RunResult run_short_of_memory(const std::vector<std::string>& args, const fs::path& root, long failing_from,
                              const fs::path& count_to = {}) {
  std::map<std::string, std::string> env = {{"LD_PRELOAD", MD_FAILING_ALLOCATOR},
                                            {"MD_FAILING_ALLOCATION", std::to_string(failing_from)},
                                            {"TMPDIR", (root / "tmp").string()}};
  if (!count_to.empty()) env["MD_ALLOCATION_COUNT_FILE"] = count_to.string();
  return run_program(args, {.cwd = root, .env = env});
}

// The report without what differs between two complete runs: the duration, and with its
// digits the box's width.
std::string without_duration(const std::string& report) {
  std::string text = std::regex_replace(report, std::regex("Duration : [0-9]+ms"), "Duration : ms");
  std::string plain;
  for (std::size_t at = 0; at < text.size();) {
    if (text.compare(at, 3, "─") == 0) {
      at += 3;
    } else {
      if (text[at] != ' ') plain.push_back(text[at]);
      ++at;
    }
  }
  return plain;
}

// The moments to fail at, for a run of `count` allocations: the first few, the last few
// hundred (the report is made there), and an even spread between.
std::vector<long> moments(long count) {
  std::set<long> chosen;
  for (long k = 1; k <= 6; ++k) chosen.insert(k);
  for (long back = 1; back < count && back <= 4096; back *= 2) chosen.insert(count - back);
  const long spread = 40;
  for (long i = 1; i < spread; ++i) chosen.insert(count * i / spread);
  chosen.erase(0);
  return {chosen.begin(), chosen.end()};
}

struct Scenario {
  const char* name;
  std::function<void(const fs::path& root)> prepare;  // the folder as the user has it
  std::vector<std::string> args;
};

// The example payload, and a project generated from it with a page the user edited.
void example_payload(const fs::path& root) { fs::copy_file(EXAMPLE, root / "app.json"); }
void generated_and_edited(const fs::path& root) {
  example_payload(root);
  ASSERT_EQ(run_program({"generate", "-p", "app.json", "-o", "out"}, {.cwd = root}).exit_code, 0);
  write_file(root / "out/customers.html", read_file(root / "out/customers.html") + "<!-- the user's edit -->\n");
}

struct Trial {
  long failing_from;
  RunResult result;
  std::map<std::string, std::string> after;
};

TEST(MemoryRunningOut, EndsAsAnErrorThatChangedNothingOrAsTheCompleteRun) {
  if (!PRELOADED_ALLOCATOR_WORKS) GTEST_SKIP() << NO_PRELOADED_ALLOCATOR;
  const Scenario scenarios[] = {
      {"generate of a new project", example_payload, {"generate", "-p", "app.json", "-o", "out"}},
      {"generate --overwrite", generated_and_edited, {"generate", "-p", "app.json", "-o", "out", "--overwrite"}},
      {"generate --scope form",
       generated_and_edited,
       {"generate", "-p", "app.json", "-o", "out", "--scope", "form", "--page", "customers"}},
      {"init of a new project", [](const fs::path&) {}, {"init", "--plugin", "vanilla-js-auth", "-o", "out"}},
  };
  for (const Scenario& scenario : scenarios) {
    SCOPED_TRACE(scenario.name);
    TempDir model;
    fs::create_directory(model.path() / "tmp");
    scenario.prepare(model.path());
    const auto before = entry_tree(model.path());

    // The run with all the memory it asks for: its allocations counted, its project and report.
    TempDir roomy;
    fs::copy(model.path(), roomy.path(), fs::copy_options::recursive);
    const fs::path count_file = temp_path("allocations");
    const RunResult complete = run_short_of_memory(scenario.args, roomy.path(), 0, count_file);
    ASSERT_EQ(complete.exit_code, 0) << complete.err;
    const long count = std::atol(read_file(count_file).c_str());
    fs::remove(count_file);
    ASSERT_GT(count, 100) << "the allocator was not preloaded";
    const auto project = without_times(entry_tree(roomy.path()));

    const std::vector<long> ks = moments(count);
    std::vector<Trial> trials(ks.size());
    std::atomic<std::size_t> next{0};
    std::vector<std::thread> workers;
    for (int w = 0; w < 4; ++w) {
      workers.emplace_back([&] {
        for (std::size_t i = next++; i < ks.size(); i = next++) {
          TempDir dir;
          fs::copy(model.path(), dir.path(), fs::copy_options::recursive);
          trials[i].failing_from = ks[i];
          trials[i].result = run_short_of_memory(scenario.args, dir.path(), ks[i]);
          trials[i].after = entry_tree(dir.path());
        }
      });
    }
    for (std::thread& worker : workers) worker.join();

    int failed = 0;
    for (const Trial& trial : trials) {
      SCOPED_TRACE("allocations refused from number " + std::to_string(trial.failing_from) + " of " +
                   std::to_string(count));
      const RunResult& r = trial.result;
      if (r.exit_code == 0) {
        EXPECT_EQ(without_times(trial.after), project);
        EXPECT_EQ(without_duration(r.out), without_duration(complete.out));
        EXPECT_EQ(r.err, complete.err);
      } else {
        ++failed;
        EXPECT_EQ(r.exit_code, 1);
        EXPECT_EQ(r.err, "ERROR: out of memory\n");
        EXPECT_EQ(r.out, "");
        EXPECT_TRUE(trial.after == before) << "the files are not as they were";
      }
    }
    EXPECT_GT(failed, 0) << "no trial ran out of memory";
  }
}

}  // namespace
}  // namespace mivora::test_support
