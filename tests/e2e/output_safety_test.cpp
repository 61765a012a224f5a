// What `generate` and `auth` do with hostile things planted in a project: symbolic links at
// names they write or in folders on the way, a named pipe at an output name, a second run in
// the same folder at the same time. Nothing is ever written outside the project, nothing
// hangs, and no run loses another's work.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "../support/guard_line.h"
#include "../support/run_program.h"
#include "../support/text.h"
#include "output/folder_lock.h"

namespace mivora::test_support {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

const std::string PAYLOAD =
    R"({"appConfig":{"appName":"Shop","appCode":"shop","plugin":"vanilla-js-basic","apiBaseUrl":"http://x/api"},)"
    R"("pages":[{"pageId":"orders","pageTitle":"Orders","apiPath":"orders","primaryKey":"id","displayField":"code",)"
    R"("fields":[{"name":"code","type":"text","label":"Code"}]},)"
    R"({"pageId":"items","pageTitle":"Items","apiPath":"items","primaryKey":"id","displayField":"name",)"
    R"("fields":[{"name":"name","type":"text","label":"Name"}]}]})";

const std::string LINK_REFUSAL = "is a symbolic link; refusing to write through it";

RunResult generate(const TempDir& dir, std::vector<std::string> extra = {}) {
  std::vector<std::string> args = {"generate", "-p", "app.json", "-o", "out"};
  args.insert(args.end(), extra.begin(), extra.end());
  return run_program(args, {.cwd = dir.path()});
}

// The run ends with one ERROR line that names `path` with `reason`.
void expect_one_error_naming(const RunResult& r, const std::string& path, const std::string& reason) {
  EXPECT_EQ(r.exit_code, 1);
  EXPECT_TRUE(r.err.starts_with("ERROR: ")) << r.err;
  EXPECT_EQ(count_of(r.err, "\n"), 1u) << r.err;
  EXPECT_TRUE(contains(r.err, "I/O error at '" + path + "': " + reason + "\n")) << r.err;
}

TEST(OutputSafety, GenerateRefusesPlantedLinks) {
  struct Case {
    const char* title;
    const char* plugin;
    std::function<void(const fs::path& out, const fs::path& outside)> plant;
    const char* refused;  // under out/
  };
  const Case cases[] = {
      {"a dangling link at a page name", "vanilla-js-basic",
       [](const fs::path& out, const fs::path& outside) {
         fs::remove(out / "orders.html");
         fs::create_symlink(outside / "created.html", out / "orders.html");
       },
       "orders.html"},
      {"a link at js/common.js", "vanilla-js-basic",
       [](const fs::path& out, const fs::path& outside) {
         write_file(outside / "common.js", "outside");
         fs::remove(out / "js/common.js");
         fs::create_symlink(outside / "common.js", out / "js/common.js");
       },
       "js/common.js"},
      {"a js folder that links outside", "vanilla-js-basic",
       [](const fs::path& out, const fs::path& outside) {
         fs::remove_all(out / "js");
         fs::create_directory_symlink(outside, out / "js");
       },
       "js"},
      {"a link at sidebar.html", "vanilla-js-custom",
       [](const fs::path& out, const fs::path& outside) {
         write_file(outside / "sidebar.html", "outside");
         fs::remove(out / "sidebar.html");
         fs::create_symlink(outside / "sidebar.html", out / "sidebar.html");
       },
       "sidebar.html"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.title);
    TempDir dir;
    TempDir outside;
    dir.write("app.json", PAYLOAD);
    ASSERT_EQ(generate(dir, {"--plugin", c.plugin}).exit_code, 0);
    c.plant(dir.path() / "out", outside.path());
    const auto outside_before = entry_tree(outside.path());

    RunResult r = generate(dir, {"--plugin", c.plugin, "--overwrite"});
    expect_one_error_naming(r, std::string("out/") + c.refused, LINK_REFUSAL);
    EXPECT_EQ(entry_tree(outside.path()), outside_before);
    EXPECT_TRUE(fs::is_symlink(dir.path() / "out" / c.refused));
  }
}

// The manifest's temporary file has a name of its own each time: a link planted at the name
// an earlier version used is never touched. A link at the manifest itself stops a single-page
// run before it writes anything.
TEST(OutputSafety, ManifestLinks) {
  TempDir dir;
  TempDir outside;
  dir.write("app.json", PAYLOAD);
  write_file(outside.path() / "manifest.json", "outside");
  fs::create_directories(dir.path() / "out");
  fs::create_symlink(outside.path() / "manifest.json", dir.path() / "out/.mivora-dedadiza-manifest.json.tmp");
  RunResult first = generate(dir, {"--scope", "form", "--page", "orders"});
  ASSERT_EQ(first.exit_code, 0) << first.err;
  EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(dir.path() / "out/.mivora-dedadiza-manifest.json")));
  EXPECT_EQ(read_file(outside.path() / "manifest.json"), "outside");

  fs::rename(dir.path() / "out/.mivora-dedadiza-manifest.json", outside.path() / "kept.json");
  fs::create_symlink(outside.path() / "kept.json", dir.path() / "out/.mivora-dedadiza-manifest.json");
  const auto before = entry_tree(dir.path());
  const auto outside_before = entry_tree(outside.path());
  RunResult linked = generate(dir, {"--scope", "form", "--page", "items"});
  EXPECT_EQ(linked.exit_code, 1);
  EXPECT_EQ(linked.err, "ERROR: I/O error at 'out/.mivora-dedadiza-manifest.json': " + LINK_REFUSAL + "\n");
  EXPECT_EQ(entry_tree(dir.path()), before);
  EXPECT_EQ(entry_tree(outside.path()), outside_before);
}

// `auth` works out everything before its first change: a link where it would write ends the
// run with the project and the place the link points to as they were.
TEST(OutputSafety, AuthRefusesPlantedLinks) {
  const std::string page = "<html><head>\n</head></html>\n";
  const std::vector<std::string> create = {"auth", "--create", "--project", "shop", "--frontend-path", "fe"};
  const std::vector<std::string> remove = {"auth", "--remove", "--project", "shop", "--frontend-path", "fe", "--force"};
  struct Case {
    const char* title;
    std::vector<std::string> args;
    std::function<void(const TempDir& dir, const fs::path& outside)> plant;
    const char* refused;
  };
  const Case cases[] = {
      {"create: a page that links outside", create,
       [&](const TempDir& dir, const fs::path& outside) {
         write_file(outside / "page.html", page);
         fs::create_symlink(outside / "page.html", dir.path() / "fe/shop/zz.html");
       },
       "fe/shop/zz.html"},
      {"create: a js folder that links outside", create,
       [&](const TempDir& dir, const fs::path& outside) {
         fs::create_directory_symlink(outside, dir.path() / "fe/shop/js");
       },
       "fe/shop/js"},
      {"remove: a guarded page that links outside", remove,
       [&](const TempDir& dir, const fs::path& outside) {
         ASSERT_EQ(run_program(create, {.cwd = dir.path()}).exit_code, 0);
         write_file(outside / "page.html", "<head>" + GUARD_LINE + "</head>");
         fs::create_symlink(outside / "page.html", dir.path() / "fe/shop/zz.html");
       },
       "fe/shop/zz.html"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.title);
    TempDir dir;
    TempDir outside;
    dir.write("fe/shop/index.html", page);
    dir.write("payload/app-config.json", R"({"appConfig": {}})");
    c.plant(dir, outside.path());
    const auto before = entry_tree(dir.path());
    const auto outside_before = entry_tree(outside.path());
    RunResult r = run_program(c.args, {.cwd = dir.path()});
    EXPECT_EQ(r.exit_code, 1);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, "ERROR: I/O error at '" + std::string(c.refused) + "': " + LINK_REFUSAL + "\n");
    EXPECT_EQ(entry_tree(dir.path()), before);
    EXPECT_EQ(entry_tree(outside.path()), outside_before);
  }
}

// A named pipe at a name generate writes is refused at once instead of opened (which would
// wait for a reader for ever); one at an overlay file's name is simply not the overlay's.
TEST(OutputSafety, NamedPipesEndInSeconds) {
  struct Case {
    const char* title;
    const char* pipe;
    bool overlay;
    int exit_code;
  };
  const Case cases[] = {
      {"at a page name", "orders.html", false, 1},
      {"at the overlay's login page", "login.html", true, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.title);
    TempDir dir;
    std::string payload = PAYLOAD;
    if (c.overlay) payload.insert(payload.size() - 1, R"(,"embeddedAuth":{"enabled":true})");
    dir.write("app.json", payload);
    ASSERT_EQ(generate(dir).exit_code, 0);
    fs::remove(dir.path() / "out" / c.pipe);
    ASSERT_EQ(::mkfifo((dir.path() / "out" / c.pipe).c_str(), 0600), 0);

    const auto started = std::chrono::steady_clock::now();
    RunResult r = run_program({"20", MD_BINARY, "generate", "-p", "app.json", "-o", "out", "--overwrite"},
                              {.cwd = dir.path(), .binary = "/usr/bin/timeout"});
    EXPECT_LT(std::chrono::steady_clock::now() - started, 10s);
    EXPECT_EQ(r.exit_code, c.exit_code) << r.err;
    if (c.exit_code == 1) {
      expect_one_error_naming(r, std::string("out/") + c.pipe, "is not a regular file; refusing to replace it");
    }
  }
}

// Two single-page runs at once on one project: the second waits for the first, and the
// manifest ends with both pages, whole.
TEST(OutputSafety, ConcurrentSinglePageRunsKeepBothManifestEntries) {
  for (int round = 0; round < 8; ++round) {
    SCOPED_TRACE(round);
    TempDir dir;
    dir.write("app.json", PAYLOAD);
    RunResult runs[2];
    std::thread first([&] { runs[0] = generate(dir, {"--scope", "form", "--page", "orders"}); });
    std::thread second([&] { runs[1] = generate(dir, {"--scope", "form", "--page", "items"}); });
    first.join();
    second.join();
    EXPECT_EQ(runs[0].exit_code, 0) << runs[0].err;
    EXPECT_EQ(runs[1].exit_code, 0) << runs[1].err;
    const std::string manifest = read_file(dir.path() / "out/.mivora-dedadiza-manifest.json");
    EXPECT_TRUE(contains(manifest, "\"pageId\": \"orders\"")) << manifest;
    EXPECT_TRUE(contains(manifest, "\"pageId\": \"items\"")) << manifest;
    EXPECT_TRUE(manifest.ends_with("\n}")) << manifest;
    RunResult third = generate(dir, {"--scope", "form", "--page", "orders"});
    EXPECT_EQ(third.exit_code, 0) << third.err;
    EXPECT_FALSE(fs::exists(dir.path() / "out" / OUTPUT_LOCK_FILE_NAME));
  }
}

// A run that finds the folder held waits a few seconds, then says so and changes nothing.
TEST(OutputSafety, AHeldFolderEndsTheRunWithAClearError) {
  TempDir dir;
  dir.write("app.json", PAYLOAD);
  ASSERT_EQ(generate(dir, {"--scope", "form", "--page", "orders"}).exit_code, 0);
  auto held = OutputFolderLock::acquire(dir.path() / "out");
  ASSERT_TRUE(held);
  const auto before = entry_tree(dir.path());
  RunResult r = generate(dir, {"--scope", "form", "--page", "items"});
  EXPECT_EQ(r.exit_code, 1);
  EXPECT_EQ(r.err, "ERROR: another run of mivora-dedadiza is using 'out'; try again when it has finished\n");
  EXPECT_EQ(entry_tree(dir.path()), before);
}

}  // namespace
}  // namespace mivora::test_support
