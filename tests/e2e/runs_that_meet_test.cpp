// Runs that meet, fail or are killed: two runs that start one new project at once end with
// one project, a run that fails leaves nothing that refuses the next one, a run that waits
// for a folder never sees another run's changes half taken back, and temporary files that a
// killed run left go with the next run that writes where they are, while those of a run
// working in a folder inside stay.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "../support/at_first_lock.h"
#include "../support/box_rows.h"
#include "../support/current_folder.h"
#include "../support/files.h"
#include "../support/run_program.h"
#include "../support/small_file_system.h"
#include "../support/text.h"
#include "cli/generate_command.h"
#include "cli/init_project.h"
#include "output/change_faults.h"
#include "output/folder_lock.h"
#include "overlay/auth_install.h"
#include "overlay/auth_remove.h"
#include "plugins/registry/plugin_registry.h"

namespace mivora::test_support {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

std::string payload_of(const std::string& page, const char* plugin = "vanilla-js-basic") {
  return std::string(R"({"appConfig":{"appName":"Shop","appCode":"shop","plugin":")") + plugin +
         R"(","apiBaseUrl":"http://x/api"},"pages":[{"pageId":")" + page + R"(","pageTitle":")" + page +
         R"(","apiPath":")" + page +
         R"(","primaryKey":"id","displayField":"code","fields":[{"name":"code","type":"text","label":"Code"}]}]})";
}

const std::string ALREADY_EXISTS = "Output directory already exists: out\nUse --overwrite to replace existing files.\n";

bool any_archive(const fs::path& root) {
  for (const auto& [path, bytes] : file_tree(root)) {
    if (contains(path, ".archive.")) return true;
  }
  return false;
}

// Every run starts a new project in "out" at the same moment: one of them gets the folder,
// every other one is told it exists, and the folder holds the winner's project alone.
TEST(ConcurrentNewProjects, ExactlyOneRunGetsTheFolder) {
  struct Case {
    const char* command;
    int runs;
  };
  for (const Case c : {Case{"generate", 2}, Case{"generate", 4}, Case{"init", 2}, Case{"init", 4}}) {
    for (int round = 0; round < 3; ++round) {
      SCOPED_TRACE(std::string(c.command) + " x" + std::to_string(c.runs) + " round " + std::to_string(round));
      TempDir dir;
      std::vector<std::vector<std::string>> args;
      for (int i = 0; i < c.runs; ++i) {
        const std::string mark = "mark" + std::to_string(i);
        if (std::string(c.command) == "generate") {
          dir.write("app" + std::to_string(i) + ".json", payload_of(mark));
          args.push_back({"generate", "-p", "app" + std::to_string(i) + ".json", "-o", "out"});
        } else {
          args.push_back({"init", "--plugin", "vanilla-js-custom", "--output", "out", "--app-name", mark});
        }
      }
      std::vector<RunResult> results(args.size());
      std::vector<std::thread> threads;
      for (std::size_t i = 0; i < args.size(); ++i) {
        threads.emplace_back([&, i] { results[i] = run_program(args[i], {.cwd = dir.path()}); });
      }
      for (std::thread& t : threads) t.join();

      int winner = -1;
      for (int i = 0; i < c.runs; ++i) {
        if (results[i].exit_code == 0) {
          EXPECT_EQ(winner, -1) << "two runs succeeded";
          winner = i;
        } else {
          EXPECT_EQ(results[i].exit_code, 1);
          EXPECT_EQ(results[i].err, ALREADY_EXISTS);
        }
      }
      ASSERT_NE(winner, -1);
      EXPECT_FALSE(any_archive(dir.path() / "out"));
      EXPECT_FALSE(fs::exists(dir.path() / "out" / OUTPUT_LOCK_FILE_NAME));
      // No mix: the winner's mark and no other in any file.
      for (const auto& [path, bytes] : file_tree(dir.path() / "out")) {
        for (int i = 0; i < c.runs; ++i) {
          if (i != winner) {
            EXPECT_FALSE(contains(bytes, "mark" + std::to_string(i))) << path;
          }
        }
      }
      const fs::path marked = std::string(c.command) == "generate"
                                  ? fs::path("out/mark" + std::to_string(winner) + ".html")
                                  : fs::path("out/index.html");
      EXPECT_TRUE(contains(read_file(dir.path() / marked), "mark" + std::to_string(winner)));
    }
  }
}

// A run that starts a new project and runs out of disk space part way leaves no folder (and
// no missing parent it made): the same command then succeeds without --overwrite.
TEST(FailedNewProject, LeavesNothingThatRefusesTheSameCommand) {
  struct Case {
    const char* name;
    std::vector<std::string> args;
    const char* made;  // the folder the run makes, relative to the file system's root
    std::size_t free;  // bytes left free: some files fit, not all
  };
  const Case cases[] = {
      {"generate", {"generate", "-p", "app.json", "-o", "new/out"}, "new", 48 * 1024},
      {"init", {"init", "--plugin", "vanilla-js-auth", "--output", "new/out"}, "new", 96 * 1024},
      {"plugins scaffold", {"plugins", "scaffold", "--id", "my-plugin", "--output", "new/plugin"}, "new", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SmallFileSystem disk(4 * 1024 * 1024);
    if (!disk.mounted()) GTEST_SKIP() << "a tmpfs cannot be mounted here";
    write_file(disk.root() / "app.json", payload_of("orders", "vanilla-js-auth"));
    disk.leave_free(c.free);
    RunResult failed = run_program(c.args, {.cwd = disk.root()});
    EXPECT_EQ(failed.exit_code, 1) << failed.out;
    EXPECT_TRUE(contains(failed.err, "No space left on device")) << failed.err;
    EXPECT_FALSE(fs::exists(disk.root() / c.made)) << failed.err;

    disk.make_room();
    RunResult again = run_program(c.args, {.cwd = disk.root()});
    EXPECT_EQ(again.exit_code, 0) << again.err;
  }
}

// The project as a map of every entry, lock files of finished runs left out.
std::map<std::string, std::string> project_of(const fs::path& root) { return entry_tree(root); }

const std::string PAGE = "<html>\n<head>\n  <title>x</title>\n</head>\n<body></body>\n</html>\n";

void make_project(const TempDir& dir) {
  for (const char* page : {"index.html", "orders.html", "customers.html"})
    dir.write(std::string("fe/shop/") + page, PAGE);
  dir.write("fe/shop/js/orders.js", "orders();\n");
  dir.write("fe/payload/app-config.json", R"({"appConfig": {"apiBaseUrl": "http://x/api"}, "pages": []})");
}

const overlay::RemovalQuestion NO_QUESTION{
    .can_ask = [] { return false; }, .ask = [](std::string_view) -> Expected<bool, std::string> { return false; }};

// Fails change `n` of a run; when it fails, starts `waiting` (a second run of the real
// program, which then waits for the folder), and at the first step of taking the changes
// back looks whether that run got in meanwhile: it must not, the lock is still held.
class FailWhileAnotherWaits {
 public:
  FailWhileAnotherWaits(int n, const fs::path& cwd, std::vector<std::string> waiting) {
    set_file_change_hook([this, n, cwd, waiting](FileChange change) -> std::error_code {
      if (change == FileChange::Restore) {
        if (!looked_.exchange(true)) {
          std::this_thread::sleep_for(400ms);
          got_in_early_ = second_done_.load();
        }
        return {};
      }
      if (seen_++ != n) return {};
      fired_ = true;
      second_ = std::thread([this, cwd, waiting] {
        second_result_ = run_program(waiting, {.cwd = cwd});
        second_done_ = true;
      });
      std::this_thread::sleep_for(300ms);  // the second run is waiting for the lock by now
      return std::make_error_code(std::errc::no_space_on_device);
    });
  }
  ~FailWhileAnotherWaits() {
    set_file_change_hook({});
    if (second_.joinable()) second_.join();
  }

  bool fired() const { return fired_; }
  bool got_in_early() const { return got_in_early_; }
  const RunResult& second() {
    if (second_.joinable()) second_.join();
    return second_result_;
  }

 private:
  int seen_ = 0;
  bool fired_ = false;
  std::atomic<bool> looked_{false};
  std::atomic<bool> second_done_{false};
  bool got_in_early_ = false;
  std::thread second_;
  RunResult second_result_;
};

// `auth --create` failing at each of its changes while `auth --remove` waits, and `auth
// --remove` failing while `auth --create` waits: the failing run takes its changes back
// while it still holds the folders, so the waiting run finds the project as it was, and
// ends it as it was (nothing to remove; an installed overlay written again as it stands).
TEST(LockHeldUntilTakenBack, AWaitingRunFindsTheProjectAsItWas) {
  struct Case {
    const char* name;
    bool installed_first;
    std::function<bool()> run;  // the failing run, in this process: true on success
    std::vector<std::string> waiting;
  };
  const std::vector<std::string> common = {"--project", "shop", "--frontend-path", "fe"};
  auto with = [&](std::vector<std::string> args) {
    args.insert(args.end(), common.begin(), common.end());
    return args;
  };
  const Case cases[] = {
      {"create", false,
       [] {
         return bool(
             overlay::install_auth_overlay({.frontend_path = "fe", .api_base_url = {}, .overwrite = false}, "shop"));
       },
       with({"auth", "--remove", "--force"})},
      {"remove", true,
       [] { return bool(overlay::remove_auth_overlay({.frontend_path = "fe", .force = true}, "shop", NO_QUESTION)); },
       with({"auth", "--create"})},
  };
  for (const Case& c : cases) {
    TempDir dir;
    CurrentFolder in_dir(dir.path());
    make_project(dir);
    if (c.installed_first) {
      ASSERT_EQ(run_program(with({"auth", "--create"}), {.cwd = dir.path()}).exit_code, 0);
    }
    const auto before = project_of(dir.path());
    for (int n : {0, 3, 6, 9}) {
      SCOPED_TRACE(std::string(c.name) + " failing at change " + std::to_string(n));
      FailWhileAnotherWaits fault(n, dir.path(), c.waiting);
      const bool succeeded = c.run();
      if (!fault.fired()) {
        ADD_FAILURE() << "the run made fewer than " << n + 1 << " changes";
        break;
      }
      EXPECT_FALSE(succeeded);
      EXPECT_FALSE(fault.got_in_early()) << "the waiting run got the folder before the changes were taken back";
      const RunResult& second = fault.second();
      EXPECT_EQ(second.exit_code, 0) << second.err;
      EXPECT_EQ(project_of(dir.path()), before);
    }
  }
}

// Runs `commands` (in `cwd`) all at once, each in a thread of its own.
std::vector<RunResult> run_together(const std::vector<std::vector<std::string>>& commands, const fs::path& cwd) {
  std::vector<RunResult> results(commands.size());
  std::vector<std::thread> threads;
  for (std::size_t i = 0; i < commands.size(); ++i) {
    threads.emplace_back([&, i] { results[i] = run_program(commands[i], {.cwd = cwd}); });
  }
  for (std::thread& t : threads) t.join();
  return results;
}

std::vector<std::string> create_command(const std::string& project, const std::string& frontend_path) {
  return {"auth", "--create", "--project", project, "--frontend-path", frontend_path};
}

// Two installs into two projects that share one app-config.json, started together: the one
// that comes second waits for the other's locks and builds on what it left, so both end
// installed, every page of both guarded, and the marker in the shared file.
TEST(ConcurrentInstalls, TwoProjectsSharingAnAppConfigBothEndInstalled) {
  for (int round = 0; round < 20; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    TempDir dir;
    for (const char* project : {"shop", "store"}) {
      for (const char* page : {"index.html", "orders.html", "customers.html"})
        dir.write(std::string("fe/") + project + "/" + page, PAGE);
    }
    dir.write("fe/payload/app-config.json", R"({"appConfig": {"apiBaseUrl": "http://x/api"}, "pages": []})");
    const auto results = run_together({create_command("shop", "fe"), create_command("store", "fe")}, dir.path());
    for (const RunResult& r : results) EXPECT_EQ(r.exit_code, 0) << r.err;
    for (const char* project : {"shop", "store"}) {
      for (const char* page : {"index.html", "orders.html", "customers.html"}) {
        EXPECT_EQ(count_of(read_file(dir.path() / "fe" / project / page), "js/kvq_auth.js"), 1u)
            << project << "/" << page;
      }
      EXPECT_TRUE(fs::is_regular_file(dir.path() / "fe" / project / "js/kvq_auth.js")) << project;
      EXPECT_FALSE(fs::exists(dir.path() / "fe" / project / OUTPUT_LOCK_FILE_NAME)) << project;
    }
    const std::string config = read_file(dir.path() / "fe/payload/app-config.json");
    EXPECT_TRUE(contains(config, "\"embeddedAuth\": {\n    \"enabled\": true")) << config;
    EXPECT_TRUE(contains(config, "\"pages\": []")) << config;
  }
}

// Each of two installs locks the folder the other marks its app-config.json in (links make
// one project folder the other's app-config.json folder): taking the locks in one order,
// neither ever holds one lock while it waits for the other's, so both go through at once
// instead of one giving up after the wait for a folder in use.
TEST(ConcurrentInstalls, CrossedFoldersNeverWaitOnEachOther) {
  for (int round = 0; round < 20; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    TempDir dir;
    // First: project fe/shop, app-config.json in payload/. Second: project x/other/p, which
    // is payload/, and app-config.json in x/other/payload/, which is fe/shop/. Its pages keep
    // the first run in the project folder's lock a while before it wants the other.
    for (int i = 0; i < 300; ++i) dir.write("fe/shop/page" + std::to_string(i) + ".html", PAGE);
    dir.write("payload/app-config.json", R"({"appConfig": {"apiBaseUrl": "http://x/api"}})");
    dir.write("fe/shop/app-config.json", R"({"appConfig": {"apiBaseUrl": "http://y/api"}})");
    fs::create_directories(dir.path() / "x/other");
    fs::create_directory_symlink("../../payload", dir.path() / "x/other/p");
    fs::create_directory_symlink("../../fe/shop", dir.path() / "x/other/payload");

    const auto results = run_together({create_command("shop", "fe"), create_command("p", "x/other")}, dir.path());
    for (const RunResult& r : results) EXPECT_EQ(r.exit_code, 0) << r.err;
    EXPECT_EQ(count_of(read_file(dir.path() / "fe/shop/page0.html"), "js/kvq_auth.js"), 1u);
    EXPECT_TRUE(fs::is_regular_file(dir.path() / "payload/js/kvq_auth.js"));
    EXPECT_TRUE(contains(read_file(dir.path() / "payload/app-config.json"), "\"embeddedAuth\""));
    EXPECT_TRUE(contains(read_file(dir.path() / "fe/shop/app-config.json"), "\"embeddedAuth\""));
  }
}

// Temporary files a killed run left in the folders a run writes go with that run, however
// deep (the asset tree), in app-config.json's folder too; a removal that finds nothing to
// remove clears them as well. Anything else of such a name stays.
TEST(KilledRunsTemporaries, GoWithTheNextRunThatWritesThere) {
  TempDir dir;
  dir.write("fe/payload/app-config.json", payload_of("orders", "vanilla-js-auth"));
  const std::vector<std::string> generate = {"generate",        "-p", "fe/payload/app-config.json", "--project", "shop",
                                             "--frontend-path", "fe"};
  auto with_overwrite = generate;
  with_overwrite.push_back("--overwrite");
  const std::vector<std::string> create = {"auth", "--create", "--project", "shop", "--frontend-path", "fe"};
  const std::vector<std::string> remove = {"auth", "--remove", "--force", "--project", "shop", "--frontend-path", "fe"};
  ASSERT_EQ(run_program(generate, {.cwd = dir.path()}).exit_code, 0);
  ASSERT_TRUE(fs::is_directory(dir.path() / "fe/shop/assets/plugins/global"));

  const std::string temp = ".mivora-dedadiza-AbCdEf012345.tmp";
  const std::string not_ours = ".mivora-dedadiza-notes.tmp";
  struct Case {
    const char* name;
    std::vector<std::string> args;
    std::vector<std::string> folders;  // relative to the project's root
  };
  const Case cases[] = {
      {"generate --overwrite",
       with_overwrite,
       {"fe/shop", "fe/shop/js", "fe/shop/assets/css", "fe/shop/assets/plugins/global", "fe/shop/assets/media/logos"}},
      {"auth --create", create, {"fe/shop", "fe/shop/js", "fe/payload"}},
      {"auth --remove", remove, {"fe/shop", "fe/shop/js", "fe/payload"}},
      {"auth --remove, nothing installed", remove, {"fe/shop", "fe/shop/js", "fe/payload"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    for (const std::string& folder : c.folders) {
      ASSERT_TRUE(fs::is_directory(dir.path() / folder)) << folder;
      dir.write(folder + "/" + temp, "left by a killed run");
      dir.write(folder + "/" + not_ours, "the user's");
    }
    RunResult r = run_program(c.args, {.cwd = dir.path()});
    ASSERT_EQ(r.exit_code, 0) << r.err;
    for (const std::string& folder : c.folders) {
      EXPECT_FALSE(fs::exists(dir.path() / folder / temp)) << folder;
      EXPECT_TRUE(fs::exists(dir.path() / folder / not_ours)) << folder;
    }
  }
}

// A folder inside the output folder that another run holds (`generate -o out/js` beside
// `generate -o out`) has that run's temporary files in it and below it, pages on their way to
// their names: the run on "out" leaves them, and clears every other folder it meets, taking
// away the lock files it made for that and a stale one a killed run left.
TEST(KilledRunsTemporaries, StayInAFolderAnotherRunHolds) {
  TempDir dir;
  dir.write("app.json", payload_of("orders", "vanilla-js-auth"));
  const std::vector<std::string> generate = {"generate", "-p", "app.json", "-o", "out", "--overwrite"};
  ASSERT_EQ(run_program(generate, {.cwd = dir.path()}).exit_code, 0);
  const fs::path out = dir.path() / "out";
  const std::vector<std::string> held = {"js", "assets/plugins"};
  const std::vector<std::string> in_held = {"js", "assets/plugins", "assets/plugins/global"};
  const std::vector<std::string> free = {".", "assets", "assets/css", "assets/media/logos"};
  const std::string stale = "assets/media/logos";

  std::vector<OutputFolderLock> other_run;
  for (const std::string& folder : held) {
    auto lock = OutputFolderLock::acquire(out / folder, 0ms);
    ASSERT_TRUE(lock) << lock.error().message();
    other_run.push_back(std::move(*lock));
  }
  const std::string temp = ".mivora-dedadiza-AbCdEf012345.tmp";
  for (const std::string& folder : in_held) dir.write("out/" + folder + "/" + temp, "a page of the other run");
  for (const std::string& folder : free) dir.write("out/" + folder + "/" + temp, "left by a killed run");
  dir.write("out/" + stale + "/" + OUTPUT_LOCK_FILE_NAME, "");

  RunResult r = run_program(generate, {.cwd = dir.path()});
  ASSERT_EQ(r.exit_code, 0) << r.err;
  for (const std::string& folder : in_held) {
    EXPECT_EQ(read_file(out / folder / temp), "a page of the other run") << folder;
  }
  for (const std::string& folder : free) EXPECT_FALSE(fs::exists(out / folder / temp)) << folder;
  for (const auto& entry : fs::recursive_directory_iterator(out)) {
    if (entry.path().filename() != OUTPUT_LOCK_FILE_NAME) continue;
    const std::string folder = entry.path().parent_path().lexically_relative(out).generic_string();
    EXPECT_TRUE(std::find(held.begin(), held.end(), folder) != held.end()) << "a lock file left in " << folder;
  }
  // The other run still keeps everyone else out of its folders.
  for (const std::string& folder : held) EXPECT_FALSE(OutputFolderLock::acquire(out / folder, 0ms)) << folder;
}

// The other way round: a run into a folder inside one that another run holds ("out" held,
// `generate -o out/assets`) finds that run's temporary files there and below, and leaves them.
TEST(KilledRunsTemporaries, StayInsideAFolderAnotherRunHoldsAbove) {
  TempDir dir;
  dir.write("app.json", payload_of("orders"));
  const fs::path out = dir.path() / "out";
  const std::string temp = ".mivora-dedadiza-AbCdEf012345.tmp";
  fs::create_directories(out);
  auto outer = OutputFolderLock::acquire(out, 0ms);
  ASSERT_TRUE(outer) << outer.error().message();
  for (const char* folder : {"out/inner", "out/inner/js", "out/inner/css"})
    dir.write(std::string(folder) + "/" + temp, "a page of the run on out");

  RunResult r = run_program({"generate", "-p", "app.json", "-o", "out/inner", "--overwrite"}, {.cwd = dir.path()});
  ASSERT_EQ(r.exit_code, 0) << r.err;
  for (const char* folder : {"out/inner", "out/inner/js", "out/inner/css"})
    EXPECT_EQ(read_file(dir.path() / folder / temp), "a page of the run on out") << folder;

  // Once "out" is free again, they are a killed run's leftovers and go with the next run.
  outer->release();
  ASSERT_EQ(
      run_program({"generate", "-p", "app.json", "-o", "out/inner", "--overwrite"}, {.cwd = dir.path()}).exit_code, 0);
  for (const char* folder : {"out/inner", "out/inner/js", "out/inner/css"})
    EXPECT_FALSE(fs::exists(dir.path() / folder / temp)) << folder;
}

// Run as an unprivileged user, to whom one guarded page cannot be read: the removal stops
// with that page's error before it changes anything.
TEST(RemoveWithAnUnreadablePage, StopsWithItsErrorAndChangesNothing) {
  if (::geteuid() != 0) GTEST_SKIP() << "needs root to run the program as another user";
  TempDir dir;
  make_project(dir);
  ASSERT_EQ(
      run_program({"auth", "--create", "--project", "shop", "--frontend-path", "fe"}, {.cwd = dir.path()}).exit_code,
      0);
  ::chmod(dir.path().c_str(), 0755);
  for (const auto& entry : fs::recursive_directory_iterator(dir.path())) {
    ASSERT_EQ(::chown(entry.path().c_str(), 65534, 65534), 0);
  }
  ASSERT_EQ(::chown(dir.path().c_str(), 65534, 65534), 0);
  const fs::path page = dir.path() / "fe/shop/orders.html";
  ASSERT_EQ(::chown(page.c_str(), 0, 0), 0);
  ASSERT_EQ(::chmod(page.c_str(), 0600), 0);
  const auto before = project_of(dir.path());

  for (const char* force : {"--force", ""}) {
    std::vector<std::string> args = {"--reuid=65534", "--regid=65534", "--clear-groups", MD_BINARY,         "auth",
                                     "--remove",      "--project",     "shop",           "--frontend-path", "fe"};
    if (*force) args.push_back(force);
    RunResult r = run_program(args, {.cwd = dir.path(), .binary = "/usr/bin/setpriv"});
    EXPECT_EQ(r.exit_code, 1) << force;
    EXPECT_TRUE(r.err.starts_with("ERROR: failed to read 'orders.html': Permission denied")) << r.err;
    EXPECT_EQ(project_of(dir.path()), before) << force;
  }
}

// On a file system without advisory locks the run goes on and says that it is not guarded.
TEST(NoAdvisoryLocks, TheRunGoesOnWithAWarning) {
  TempDir dir;
  CurrentFolder in_dir(dir.path());
  make_project(dir);
  set_lock_failure(std::make_error_code(std::errc::no_lock_available));
  testing::internal::CaptureStderr();
  auto installed =
      overlay::install_auth_overlay({.frontend_path = "fe", .api_base_url = {}, .overwrite = false}, "shop");
  const std::string err = testing::internal::GetCapturedStderr();
  set_lock_failure({});
  ASSERT_TRUE(installed) << installed.error();
  EXPECT_TRUE(contains(err,
                       "WARNING: the file system of 'fe/shop' has no advisory locks; runs of mivora-dedadiza in "
                       "it are not guarded against each other\n"))
      << err;
  EXPECT_FALSE(fs::exists(dir.path() / "fe/shop" / OUTPUT_LOCK_FILE_NAME));
}

// The project of a new front end: `generate` or `init` starts it in the project folder, `auth
// --create` installs the overlay there, both under the default front-end path, of which
// nothing is on disk yet. `auth` makes the project folder and the folder of its
// app-config.json before it locks them.
const std::string SHOP = "./frontend/apps/shop";
const std::vector<std::string> AUTH_SHOP = {"auth", "--create", "--project", "shop"};
const std::vector<std::string> GENERATE_SHOP = {"generate", "-p", "app.json", "--project", "shop"};
const std::vector<std::string> INIT_SHOP = {"init", "--plugin", "vanilla-js-custom", "--output", SHOP};

// A fresh run, in this process: true when it succeeded, false when it was refused because
// the folder exists; any other failure fails the test.
using FreshRun = std::function<bool()>;

// `generate -p <payload> --project shop`, in this process: its exit code and standard error.
std::pair<int, std::string> generate_shop_from(const std::string& payload) {
  cli::GenerateArgs args;
  args.payload = payload;
  args.project = "shop";
  const PluginRegistry registry = build_plugin_registry(std::nullopt);
  testing::internal::CaptureStdout();
  testing::internal::CaptureStderr();
  const cli::HandlerResult result =
      cli::run_generation(args, cli::GenerateTarget{.output = SHOP, .payload_file = payload}, registry);
  testing::internal::GetCapturedStdout();
  std::string err = testing::internal::GetCapturedStderr();
  EXPECT_FALSE(result.is_error());
  return {result.code(), std::move(err)};
}

bool generate_shop() {
  const auto [code, err] = generate_shop_from("app.json");
  if (code == 0) return true;
  EXPECT_EQ(err, "Output directory already exists: " + SHOP + "\nUse --overwrite to replace existing files.\n");
  return false;
}

bool init_shop() {
  const PluginRegistry registry = build_plugin_registry(std::nullopt);
  testing::internal::CaptureStderr();
  auto result = cli::init_project(registry, "app.json", SHOP, "vanilla-js-custom", project::FolderMode::MustBeNew);
  testing::internal::GetCapturedStderr();
  if (result) {
    EXPECT_TRUE(result->success);
    return true;
  }
  EXPECT_TRUE(result.error().as<CommandError::OutputExists>()) << command_error_message(result.error());
  return false;
}

// What the project folder holds once `auth --create` has gone through: the overlay, and
// only the fresh run's pages when that run came first.
void expect_installed(const fs::path& root, bool fresh_run_first) {
  const fs::path shop = root / SHOP;
  EXPECT_TRUE(fs::is_regular_file(shop / "js/kvq_auth.js"));
  EXPECT_TRUE(contains(read_file(root / "frontend/payload/app-config.json"), "\"embeddedAuth\""));
  EXPECT_EQ(fs::exists(shop / "index.html"), fresh_run_first);
  EXPECT_FALSE(fs::exists(shop / OUTPUT_LOCK_FILE_NAME));
}

// The moments at which a fresh run and `auth --create` meet on a project that is not on disk
// yet, each made to happen every time. Whatever the moment, the two end as they would one
// after the other: the one that gets the project folder first goes through, and a fresh run
// that comes second is told the folder exists. Neither removes a folder the other made.
TEST(NewProjectAndAuthCreate, EndAsOneAfterTheOther) {
  struct Run {
    const char* name;
    FreshRun run;
  };
  const Run fresh_runs[] = {{"generate", generate_shop}, {"init", init_shop}};
  for (const Run& fresh : fresh_runs) {
    // `auth` makes its folders while the fresh run makes the project's: before the fresh run's
    // first mkdir, or between its parents and the project folder. Its folders, made but not
    // locked yet, are `auth`'s, empty as they are: the fresh run is refused and removes none of
    // them, and `auth` goes through after it.
    for (int made_before : {0, 2}) {
      SCOPED_TRACE(std::string(fresh.name) + ", auth's folders made before mkdir " + std::to_string(made_before));
      TempDir dir;
      CurrentFolder in_dir(dir.path());
      dir.write("app.json", payload_of("orders"));
      int mkdirs = 0;
      set_file_change_hook([&](FileChange change) {
        if (change == FileChange::MakeFolder && mkdirs++ == made_before) {
          fs::create_directories(dir.path() / SHOP);
          fs::create_directories(dir.path() / "frontend/payload");
        }
        return std::error_code();
      });
      const bool went_through = fresh.run();
      set_file_change_hook({});
      ASSERT_GT(mkdirs, made_before);
      EXPECT_FALSE(went_through);
      EXPECT_TRUE(fs::is_directory(dir.path() / SHOP));
      EXPECT_TRUE(fs::is_directory(dir.path() / "frontend/payload"));
      RunResult authed = run_program(AUTH_SHOP, {.cwd = dir.path()});
      EXPECT_EQ(authed.exit_code, 0) << authed.err;
      expect_installed(dir.path(), false);
    }

    // The fresh run made the project folder, and `auth` locks it first: `auth` goes through,
    // and the fresh run finds the folder no longer empty, not its own.
    {
      SCOPED_TRACE(std::string(fresh.name) + ", auth locks first");
      TempDir dir;
      CurrentFolder in_dir(dir.path());
      dir.write("app.json", payload_of("orders"));
      RunResult authed;
      AtFirstLock at_lock([&] { authed = run_program(AUTH_SHOP, {.cwd = dir.path()}); });
      const bool went_through = fresh.run();
      ASSERT_TRUE(at_lock.done());
      EXPECT_EQ(authed.exit_code, 0) << authed.err;
      EXPECT_FALSE(went_through);
      expect_installed(dir.path(), false);
    }
  }

  // `auth` has made its folders and is about to lock them when the fresh run starts: that run
  // is refused, `auth` goes through.
  for (const auto& fresh : {GENERATE_SHOP, INIT_SHOP}) {
    SCOPED_TRACE(fresh.front() + ", started at auth's lock");
    TempDir dir;
    CurrentFolder in_dir(dir.path());
    dir.write("app.json", payload_of("orders"));
    RunResult fresh_result;
    AtFirstLock at_lock([&] { fresh_result = run_program(fresh, {.cwd = dir.path()}); });
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    auto installed = overlay::install_auth_overlay(
        {.frontend_path = "./frontend/apps", .api_base_url = {}, .overwrite = false}, "shop");
    testing::internal::GetCapturedStdout();
    testing::internal::GetCapturedStderr();
    ASSERT_TRUE(at_lock.done());
    EXPECT_TRUE(installed) << installed.error();
    EXPECT_EQ(fresh_result.exit_code, 1);
    EXPECT_TRUE(contains(fresh_result.err, "Output directory already exists")) << fresh_result.err;
    expect_installed(dir.path(), false);
  }
}

// The same runs started together as they come, a general check: neither removes the other's
// folder, so they never both fail, and they end as one after the other. The fresh run is
// refused only when `auth` went through first. After `generate`, `auth` goes through and
// guards its pages; after `init`, whose project signs in through the plugin's own login,
// `auth` is refused, as it looks for that login under its locks.
TEST(NewProjectAndAuthCreate, StartedTogetherEndAsOneAfterTheOther) {
  struct Fresh {
    std::vector<std::string> args;
    bool auth_goes_through_after_it;
  };
  for (const Fresh& fresh : {Fresh{GENERATE_SHOP, true}, Fresh{INIT_SHOP, false}}) {
    for (int round = 0; round < 20; ++round) {
      SCOPED_TRACE(fresh.args.front() + ", round " + std::to_string(round));
      TempDir dir;
      dir.write("app.json", payload_of("orders"));
      // Which one starts first changes from round to round.
      const bool fresh_started_first = round % 2 == 0;
      const auto results = fresh_started_first ? run_together({fresh.args, AUTH_SHOP}, dir.path())
                                               : run_together({AUTH_SHOP, fresh.args}, dir.path());
      const RunResult& fresh_result = results[fresh_started_first ? 0 : 1];
      const RunResult& authed = results[fresh_started_first ? 1 : 0];
      const bool fresh_went_through = fresh_result.exit_code == 0;
      if (!fresh_went_through) {
        EXPECT_EQ(fresh_result.exit_code, 1);
        EXPECT_TRUE(contains(fresh_result.err, "Output directory already exists")) << fresh_result.err;
        ASSERT_EQ(authed.exit_code, 0) << authed.err;
        expect_installed(dir.path(), false);
      } else if (authed.exit_code != 0) {
        EXPECT_FALSE(fresh.auth_goes_through_after_it) << authed.err;
        EXPECT_TRUE(contains(authed.err, "already signs in through the plugin's own login")) << authed.err;
      } else {
        // Both went through: `auth` came second, and only a project without a login of its
        // own lets it in.
        ASSERT_TRUE(fresh.auth_goes_through_after_it) << "auth went through beside init's own login";
        expect_installed(dir.path(), true);
        EXPECT_EQ(count_of(read_file(dir.path() / SHOP / "orders.html"), "js/kvq_auth.js"), 1u);
      }
    }
  }
}

// A front end whose app-config.json marks its projects protected, with no project folder
// yet: `generate` from that file starts the project `shop` guarded, `auth --remove` for it
// drops the marker. Whatever the moment they meet, they end as one after the other would:
// the marker gone and the pages open (a fresh project after the removal, or the removal of
// the guards after the generation), or the generation refused with nothing of it left.
const std::string MARKED_APP_CONFIG = "frontend/payload/app-config.json";
const std::vector<std::string> GENERATE_MARKED_SHOP = {"generate", "-p", MARKED_APP_CONFIG, "--project", "shop"};
const std::vector<std::string> REMOVE_SHOP = {"auth", "--remove", "--force", "--project", "shop"};

void make_marked_front_end(const TempDir& dir) {
  std::string config = payload_of("orders");
  config.insert(config.rfind('}'),
                R"(,"embeddedAuth":{"enabled":true,"apiBaseUrl":"http://x/api","prefix":"kvq_auth"})");
  dir.write(MARKED_APP_CONFIG, config);
}

overlay::RemovalOutcome remove_shop() {
  testing::internal::CaptureStdout();
  testing::internal::CaptureStderr();
  auto removed = overlay::remove_auth_overlay({.frontend_path = "./frontend/apps", .force = true}, "shop", NO_QUESTION);
  testing::internal::GetCapturedStdout();
  testing::internal::GetCapturedStderr();
  EXPECT_TRUE(removed) << removed.error();
  return removed ? *removed : overlay::RemovalOutcome::Refused;
}

// The end of every meeting: the marker gone, and the project, when the generation went
// through, open: no page loads the guard script, which is not there.
void expect_marker_gone_and_pages_open(const fs::path& root, bool generated) {
  EXPECT_FALSE(contains(read_file(root / MARKED_APP_CONFIG), "embeddedAuth"));
  const fs::path shop = root / SHOP;
  ASSERT_EQ(fs::exists(shop), generated);
  if (!generated) return;
  EXPECT_TRUE(fs::is_regular_file(shop / "orders.html"));
  EXPECT_FALSE(fs::exists(shop / "js/kvq_auth.js"));
  for (const auto& [path, bytes] : file_tree(shop)) {
    if (path.ends_with(".html")) EXPECT_FALSE(contains(bytes, "js/kvq_auth.js")) << path;
  }
  for (const fs::path& folder : {shop, root / "frontend/payload"})
    EXPECT_FALSE(fs::exists(folder / OUTPUT_LOCK_FILE_NAME)) << folder;
}

TEST(NewProjectAndAuthRemove, EndAsOneAfterTheOther) {
  // The generation goes through at the removal's first lock: the removal finds the project
  // there under its locks and takes the guards out of its pages.
  {
    SCOPED_TRACE("generate at remove's first lock");
    TempDir dir;
    CurrentFolder in_dir(dir.path());
    make_marked_front_end(dir);
    RunResult generated;
    AtFirstLock at_lock([&] { generated = run_program(GENERATE_MARKED_SHOP, {.cwd = dir.path()}); });
    const overlay::RemovalOutcome removed = remove_shop();
    ASSERT_TRUE(at_lock.done());
    EXPECT_EQ(generated.exit_code, 0) << generated.err;
    EXPECT_EQ(removed, overlay::RemovalOutcome::Removed);
    expect_marker_gone_and_pages_open(dir.path(), true);
  }
  // The removal goes through at the generation's first lock: the generation reads the
  // payload without the marker and writes its pages open, with no word of a missing overlay.
  {
    SCOPED_TRACE("remove at generate's first lock");
    TempDir dir;
    CurrentFolder in_dir(dir.path());
    make_marked_front_end(dir);
    RunResult removed;
    AtFirstLock at_lock([&] { removed = run_program(REMOVE_SHOP, {.cwd = dir.path()}); });
    const auto [code, err] = generate_shop_from(MARKED_APP_CONFIG);
    ASSERT_TRUE(at_lock.done());
    EXPECT_EQ(removed.exit_code, 0) << removed.err;
    EXPECT_EQ(code, 0) << err;
    EXPECT_EQ(err, "");
    expect_marker_gone_and_pages_open(dir.path(), true);
  }
}

// The removal holds its locks and is about to drop the marker of a project not on disk when
// the generation starts: the generation must not read the marker until the removal has ended.
// Here the removal is kept from going on until the generation has ended, so the generation
// waits its while for the folder of app-config.json and gives up, leaving nothing.
TEST(NewProjectAndAuthRemove, AFreshRunStartedWhileTheRemovalHoldsItsLocksWaitsForIt) {
  TempDir dir;
  CurrentFolder in_dir(dir.path());
  make_marked_front_end(dir);
  RunResult generated;
  bool started = false;
  set_file_change_hook([&](FileChange) {
    if (!started) {
      started = true;
      generated = run_program(GENERATE_MARKED_SHOP, {.cwd = dir.path()});
    }
    return std::error_code();
  });
  const overlay::RemovalOutcome removed = remove_shop();
  set_file_change_hook({});
  ASSERT_TRUE(started);
  EXPECT_EQ(removed, overlay::RemovalOutcome::Removed);
  EXPECT_EQ(generated.exit_code, 1);
  EXPECT_TRUE(contains(generated.err, "frontend/payload'; try again when it has finished")) << generated.err;
  expect_marker_gone_and_pages_open(dir.path(), false);
}

// The two started together as they come, a general check.
TEST(NewProjectAndAuthRemove, StartedTogetherEndAsOneAfterTheOther) {
  for (int round = 0; round < 20; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    TempDir dir;
    make_marked_front_end(dir);
    const bool generate_started_first = round % 2 == 0;
    const auto results = generate_started_first ? run_together({GENERATE_MARKED_SHOP, REMOVE_SHOP}, dir.path())
                                                : run_together({REMOVE_SHOP, GENERATE_MARKED_SHOP}, dir.path());
    const RunResult& generated = results[generate_started_first ? 0 : 1];
    const RunResult& removed = results[generate_started_first ? 1 : 0];
    EXPECT_EQ(generated.exit_code, 0) << generated.err;
    EXPECT_EQ(removed.exit_code, 0) << removed.err;
    expect_marker_gone_and_pages_open(dir.path(), true);
  }
}

// `auth --create` on a project folder that was not there when it started, filled by a
// generation between its first look and its locks: its summary and its lines tell what the
// locked run found, the pages guarded, and no WARNING says that guarding them was skipped.
TEST(AuthCreateOnAProjectMadeMeanwhile, TellsWhatItsLockedRunFound) {
  TempDir dir;
  CurrentFolder in_dir(dir.path());
  dir.write("app.json", payload_of("orders"));
  RunResult generated;
  AtFirstLock at_lock([&] {
    generated = run_program({"generate", "-p", "app.json", "--project", "shop", "--overwrite"}, {.cwd = dir.path()});
  });
  testing::internal::CaptureStdout();
  testing::internal::CaptureStderr();
  auto installed = overlay::install_auth_overlay(
      {.frontend_path = "./frontend/apps", .api_base_url = {}, .overwrite = false}, "shop");
  const std::string out = testing::internal::GetCapturedStdout();
  const std::string err = testing::internal::GetCapturedStderr();
  ASSERT_TRUE(at_lock.done());
  ASSERT_EQ(generated.exit_code, 0) << generated.err;
  ASSERT_TRUE(installed) << installed.error();
  EXPECT_EQ(err, "");
  EXPECT_EQ(box_row(out, "Guard injected"), "index.html, orders.html") << out;
  EXPECT_EQ(count_of(read_file(dir.path() / SHOP / "orders.html"), "js/kvq_auth.js"), 1u);
}

}  // namespace
}  // namespace mivora::test_support
