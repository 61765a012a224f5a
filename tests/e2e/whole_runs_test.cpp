// A run changes all of a project or none of it: a `generate`, `init` or single-page run that
// fails on a full disk or runs out of memory leaves every file as it was (pages, archives,
// manifest), and one that succeeds has written all of its files. Runs of different commands
// started together on one project end as the same runs one after the other would.

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "../support/at_first_lock.h"
#include "../support/files.h"
#include "../support/guard_line.h"
#include "../support/project_times.h"
#include "../support/run_program.h"
#include "../support/sanitized_build.h"
#include "../support/small_file_system.h"
#include "../support/text.h"
#include "cli/generate_command.h"
#include "cli/init_project.h"
#include "output/change_faults.h"
#include "plugins/registry/plugin_registry.h"

namespace mivora::test_support {
namespace {

namespace fs = std::filesystem;

std::string payload_with(const std::string& label, const char* plugin = "vanilla-js-basic") {
  std::string pages;
  for (const char* page : {"orders", "customers", "products"}) {
    pages += std::string(pages.empty() ? "" : ",") + R"({"pageId":")" + page + R"(","pageTitle":")" + page +
             R"(","apiPath":")" + page + R"(","primaryKey":"id","displayField":"code","fields":[)" +
             R"({"name":"code","type":"text","label":")" + label + R"(","inTable":true}]})";
  }
  return std::string(R"({"appConfig":{"appName":"Shop","appCode":"shop","plugin":")") + plugin +
         R"(","apiBaseUrl":"http://x/api"},"pages":[)" + pages + "]}";
}

struct Scenario {
  const char* name;
  std::function<void(const fs::path& root)> prepare;  // the project as the user has it
  std::vector<std::string> args;                      // the run that meets the full disk
};

// The user's project: generated, then hand-edited, then the payload changed, so that the
// next run replaces pages and keeps the edited ones as archives.
void generated_and_edited(const fs::path& root, std::vector<std::string> first_run) {
  write_file(root / "app.json", payload_with("Code"));
  ASSERT_EQ(run_program(first_run, {.cwd = root}).exit_code, 0);
  write_file(root / "out/orders.html", read_file(root / "out/orders.html") + "<!-- the user's edit -->\n");
  write_file(root / "app.json", payload_with("Order code"));
}

// Stepped through the free space a run needs: every run that fails leaves the project byte
// for byte as it was, and the first that succeeds writes what a run with room to spare writes.
TEST(FullDisk, AFailedRunChangesNothingAndASuccessfulOneIsComplete) {
  const Scenario scenarios[] = {
      {"generate --overwrite",
       [](const fs::path& root) {
         generated_and_edited(root, {"generate", "-p", "app.json", "-o", "out"});
       },
       {"generate", "-p", "app.json", "-o", "out", "--overwrite"}},
      {"generate --scope form",
       [](const fs::path& root) {
         generated_and_edited(root, {"generate", "-p", "app.json", "-o", "out", "--scope", "form", "--page", "orders"});
       },
       {"generate", "-p", "app.json", "-o", "out", "--scope", "form", "--page", "orders"}},
      {"init --overwrite",
       [](const fs::path& root) {
         ASSERT_EQ(run_program({"init", "--plugin", "vanilla-js-custom", "--output", "out"}, {.cwd = root}).exit_code,
                   0);
         write_file(root / "out/index.html", "the user's own index\n");
       },
       {"init", "--plugin", "vanilla-js-custom", "--output", "out", "--app-name", "Renamed", "--overwrite"}},
  };
  for (const Scenario& s : scenarios) {
    SCOPED_TRACE(s.name);
    TempDir roomy;
    s.prepare(roomy.path());
    ASSERT_EQ(run_program(s.args, {.cwd = roomy.path()}).exit_code, 0);
    const auto complete = without_times(entry_tree(roomy.path()));

    SmallFileSystem disk(8 * 1024 * 1024);
    if (!disk.mounted()) GTEST_SKIP() << "a tmpfs cannot be mounted here";
    s.prepare(disk.root());
    const auto before = disk.project();
    int failures = 0;
    bool succeeded = false;
    for (std::size_t free = 0; free <= 6 * 1024 * 1024 && !succeeded; free += 24 * 1024) {
      SCOPED_TRACE(std::to_string(free) + " bytes free");
      disk.leave_free(free);
      RunResult r = run_program(s.args, {.cwd = disk.root()});
      if (r.exit_code == 0) {
        succeeded = true;
        disk.make_room();
        EXPECT_EQ(without_times(disk.project()), complete);
        continue;
      }
      ++failures;
      EXPECT_EQ(r.exit_code, 1) << r.out << r.err;
      EXPECT_TRUE(contains(r.err, "No space left on device")) << r.err;
      disk.make_room();
      ASSERT_EQ(disk.project(), before) << r.err;
    }
    EXPECT_TRUE(succeeded);
    EXPECT_GT(failures, 3) << "the steps never met the disk's end";
  }
}

// `generate -p {payload} {options}` run through the shell with its memory limited to 150 MB.
std::vector<std::string> generate_with_little_memory(const std::string& payload,
                                                     const std::vector<std::string>& options) {
  std::vector<std::string> args = {"-c",   "ulimit -v 150000 && exec \"$0\" \"$@\"", MD_BINARY, "generate", "-p",
                                   payload};
  args.insert(args.end(), options.begin(), options.end());
  return args;
}

// One label of 10 MB of quotes needs far more memory than the limit lets the program have:
// the run ends with one ERROR line and exit code 1, a new project's folder is gone and an
// existing project is as it was.
TEST(OutOfMemory, IsAnErrorLineAndChangesNothing) {
  if (!ADDRESS_SPACE_CAP_WORKS) GTEST_SKIP() << NO_ADDRESS_SPACE_CAP;
  const std::string big_label(10 * 1024 * 1024, '\'');
  struct Case {
    const char* plugin;
    std::vector<std::string> options;  // of `generate`, after its payload
    bool existing;                     // a project is there before the run
  };
  const Case cases[] = {
      {"vanilla-js-basic", {"-o", "out"}, false},
      {"vanilla-js-custom", {"-o", "out", "--overwrite"}, true},
      {"vanilla-js-auth", {"-o", "out", "--scope", "form", "--page", "orders"}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.plugin) + " " + c.options.back());
    TempDir dir;
    dir.write("small.json", payload_with("Code", c.plugin));
    dir.write("big.json", payload_with(big_label, c.plugin));
    if (c.existing) {
      ASSERT_EQ(run_program({"generate", "-p", "small.json", "-o", "out"}, {.cwd = dir.path()}).exit_code, 0);
      dir.write("out/orders.html", "the user's edit\n");
    }
    const auto before = entry_tree(dir.path());
    RunResult r =
        run_program(generate_with_little_memory("big.json", c.options), {.cwd = dir.path(), .binary = "/bin/sh"});
    EXPECT_EQ(r.exit_code, 1) << r.err;
    EXPECT_EQ(r.err, "ERROR: out of memory\n");
    EXPECT_EQ(entry_tree(dir.path()), before);

    // The same run, with the small payload, goes through under that limit.
    EXPECT_EQ(
        run_program(generate_with_little_memory("small.json", c.options), {.cwd = dir.path(), .binary = "/bin/sh"})
            .exit_code,
        0);
  }
}

// The project of `auth` and `generate`: fe/shop, its payload fe/payload/app-config.json, the
// file `auth` marks.
const std::vector<std::string> GENERATE = {
    "generate", "-p", "fe/payload/app-config.json", "--project", "shop", "--frontend-path", "fe", "--overwrite"};
const std::vector<std::string> CREATE = {"auth", "--create", "--project", "shop", "--frontend-path", "fe"};
const std::vector<std::string> REMOVE = {"auth", "--remove", "--force", "--project", "shop", "--frontend-path", "fe"};

// The project generated, with the overlay installed or not.
void make_project(const TempDir& dir, bool installed) {
  dir.write("fe/payload/app-config.json", payload_with("Code"));
  std::vector<std::string> fresh = GENERATE;
  fresh.pop_back();
  ASSERT_EQ(run_program(fresh, {.cwd = dir.path()}).exit_code, 0);
  if (installed) {
    ASSERT_EQ(run_program(CREATE, {.cwd = dir.path()}).exit_code, 0);
  }
}

// Every page of the project carries the guard (true), or none does (false); fails the test
// when the pages disagree.
bool pages_guarded(const fs::path& project) {
  int guarded = 0;
  int pages = 0;
  for (const auto& entry : fs::directory_iterator(project)) {
    const std::string name = entry.path().filename().string();
    if (entry.path().extension() != ".html" || name == "login.html" || name == "signup.html") continue;
    ++pages;
    const std::size_t guards = count_of(read_file(entry.path()), "js/kvq_auth.js");
    EXPECT_LE(guards, 1u) << name;
    if (guards > 0) ++guarded;
  }
  EXPECT_TRUE(guarded == 0 || guarded == pages) << guarded << " of " << pages << " pages guarded";
  return guarded > 0;
}

// `generate --overwrite` started together with `auth --create` (or `--remove`) ends as the two
// runs one after the other end, whichever came first: with the overlay installed (removed),
// every page guarded (none), its guard script there (gone).
TEST(RacingRuns, EndAsOneAfterTheOther) {
  struct Case {
    const char* name;
    std::vector<std::string> auth;
    bool installed_before;
    bool installed_after;
  };
  const Case cases[] = {
      {"generate and auth --create", CREATE, false, true},
      {"generate and auth --remove", REMOVE, true, false},
  };
  for (const Case& c : cases) {
    for (int round = 0; round < 10; ++round) {
      SCOPED_TRACE(std::string(c.name) + ", round " + std::to_string(round));
      TempDir dir;
      make_project(dir, c.installed_before);

      RunResult generated;
      std::thread generating([&] { generated = run_program(GENERATE, {.cwd = dir.path()}); });
      RunResult authed = run_program(c.auth, {.cwd = dir.path()});
      generating.join();
      ASSERT_EQ(generated.exit_code, 0) << generated.err;
      ASSERT_EQ(authed.exit_code, 0) << authed.err;

      const fs::path project = dir.path() / "fe/shop";
      const bool marked = contains(read_file(dir.path() / "fe/payload/app-config.json"), "\"embeddedAuth\"");
      EXPECT_EQ(marked, c.installed_after);
      EXPECT_EQ(pages_guarded(project), c.installed_after);
      EXPECT_EQ(fs::exists(project / "js/kvq_auth.js"), c.installed_after);
    }
  }
}

// `generate -p {payload} -o {output} --overwrite` run in this process (so that hooks set here
// reach it): how it ended and what it wrote on standard error.
std::pair<cli::HandlerResult, std::string> generate_in_process(const fs::path& payload, const fs::path& output,
                                                               const PluginRegistry& registry) {
  cli::GenerateArgs args;
  args.payload = payload;
  args.output = output;
  args.overwrite = true;
  testing::internal::CaptureStdout();
  testing::internal::CaptureStderr();
  const cli::HandlerResult ended =
      cli::run_generation(args, cli::GenerateTarget{.output = output, .payload_file = payload}, registry);
  testing::internal::GetCapturedStdout();
  return {ended, testing::internal::GetCapturedStderr()};
}

// The moment the race needs, made to happen every time: another run's whole change falls
// between this run's start and its lock. Whatever `auth` did then, the generation sees it, as
// it reads its payload only under its lock: the project ends as the two runs one after the
// other end.
TEST(RacingRuns, AChangeJustBeforeTheLockIsSeenByTheGeneration) {
  struct Case {
    const char* name;
    std::vector<std::string> auth;
    bool installed_before;
  };
  const Case cases[] = {{"auth --create", CREATE, false}, {"auth --remove", REMOVE, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    make_project(dir, c.installed_before);

    RunResult authed;
    AtFirstLock at_lock([&] { authed = run_program(c.auth, {.cwd = dir.path()}); });
    const PluginRegistry registry = build_plugin_registry(std::nullopt);
    const auto [generated, err] =
        generate_in_process(dir.path() / "fe/payload/app-config.json", dir.path() / "fe/shop", registry);

    ASSERT_TRUE(at_lock.done());
    EXPECT_EQ(authed.exit_code, 0) << authed.err;
    ASSERT_FALSE(generated.is_error());
    EXPECT_EQ(generated.code(), 0) << err;
    const bool installed = !c.installed_before;
    EXPECT_EQ(contains(read_file(dir.path() / "fe/payload/app-config.json"), "\"embeddedAuth\""), installed);
    EXPECT_EQ(pages_guarded(dir.path() / "fe/shop"), installed);
    EXPECT_EQ(fs::exists(dir.path() / "fe/shop/js/kvq_auth.js"), installed);
  }
}

// A run that fails and then cannot put its files back (the disk turned read-only meanwhile)
// names each of them at the end of its ERROR, `init` as `generate` does.
TEST(TakingBack, WhatCouldNotBePutBackIsNamed) {
  std::atomic<int> changes{0};
  set_file_change_hook([&](FileChange change) -> std::error_code {
    if (change == FileChange::Restore) return std::make_error_code(std::errc::io_error);
    return ++changes == 20 ? std::make_error_code(std::errc::no_space_on_device) : std::error_code();
  });
  const PluginRegistry registry = build_plugin_registry(std::nullopt);

  TempDir generated;
  generated.write("app.json", payload_with("Code"));
  ASSERT_EQ(run_program({"generate", "-p", "app.json", "-o", "out"}, {.cwd = generated.path()}).exit_code, 0);
  changes = 0;
  const auto [failed, err] = generate_in_process(generated.path() / "app.json", generated.path() / "out", registry);
  EXPECT_EQ(failed.code(), 1);
  EXPECT_TRUE(contains(err, "No space left on device; could not put back '" + generated.path().string() + "/out/"))
      << err;

  TempDir started;
  ASSERT_EQ(run_program({"init", "--plugin", "vanilla-js-custom", "-o", "out"}, {.cwd = started.path()}).exit_code, 0);
  started.write("starter.json", R"({"appConfig": {"appName": "Shop", "appCode": "shop"}, "pages": []})");
  changes = 0;
  testing::internal::CaptureStderr();
  auto outcome = cli::init_project(registry, started.path() / "starter.json", started.path() / "out",
                                   "vanilla-js-custom", project::FolderMode::MayExist);
  testing::internal::GetCapturedStderr();
  set_file_change_hook({});
  ASSERT_FALSE(outcome);
  const std::string message = command_error_message(outcome.error());
  EXPECT_TRUE(contains(message, "No space left on device; could not put back '" + started.path().string() + "/out/"))
      << message;
}

}  // namespace
}  // namespace mivora::test_support
