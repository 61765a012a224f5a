// The files beside the payload that commands read (the env file and app-config.json of
// `auth`, the pages it guards and unguards, the project manifest, a plugin's plugin.json)
// are read like the payload: a named pipe, /dev/zero behind a link or a sparse file of
// gigabytes ends the run at once with one error line naming the file, and nothing is
// changed. Each run has its memory capped (ulimit -v), so reading such a file whole would
// abort the run instead of passing, and a time-out, so waiting on a pipe would fail the test
// instead of stalling the suite.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdint>
#include <functional>
#include <map>

#include "../support/run_program.h"
#include "../support/sanitized_build.h"

namespace mivora::test_support {
namespace {

namespace fs = std::filesystem;

const std::string PAYLOAD =
    R"({"appConfig":{"appName":"Shop","appCode":"shop","plugin":"vanilla-js-basic","apiBaseUrl":"http://x/api"},)"
    R"("pages":[{"pageId":"orders","pageTitle":"Orders","primaryKey":"code","displayField":"code",)"
    R"("apiPath":"/orders","fields":[{"name":"code","type":"text","label":"Code"}]}]})";

// The program with about 1 GB of address space and a minute to finish.
RunResult run_capped(const std::vector<std::string>& args, const fs::path& cwd) {
  std::vector<std::string> capped = {"-c", "ulimit -v 1000000; exec timeout --kill-after=5 60 \"$0\" \"$@\"",
                                     MD_BINARY};
  capped.insert(capped.end(), args.begin(), args.end());
  return run_program(capped, {.cwd = cwd, .binary = "/bin/sh"});
}

// What stands at a path in place of the file a command reads.
enum class Hostile { Fifo, DevZero, Sparse };

const char* name_of(Hostile h) {
  switch (h) {
    case Hostile::Fifo: return "a FIFO";
    case Hostile::DevZero: return "/dev/zero behind a link";
    case Hostile::Sparse: return "a sparse file of 20 GB";
  }
  return "";
}

void put(Hostile h, const fs::path& path) {
  fs::create_directories(path.parent_path());
  fs::remove(path);
  switch (h) {
    case Hostile::Fifo: ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0); break;
    case Hostile::DevZero: fs::create_symlink("/dev/zero", path); break;
    case Hostile::Sparse:
      write_file(path);
      fs::resize_file(path, std::uintmax_t{20} << 30);  // nothing of it is on disk
      break;
  }
}

TEST(SideFiles, SpecialAndOversizedFilesEndTheRunByName) {
  if (!ADDRESS_SPACE_CAP_WORKS) GTEST_SKIP() << NO_ADDRESS_SPACE_CAP;
  const std::string shop = "frontend/apps/shop/";
  struct Case {
    Hostile hostile;
    std::string at;                         // relative to the working folder
    std::vector<std::string> args;          // the command that reads it
    std::function<void(TempDir&)> prepare;  // beyond the generated project
    std::string err;                        // the whole of standard error
  };
  const std::vector<std::string> create = {"auth", "--create", "--project", "shop"};
  const std::vector<std::string> remove = {"auth", "--remove", "--force", "--project", "shop"};
  const std::vector<std::string> form = {"generate", "-p",   "app.json", "-o",     "out",
                                         "--scope",  "form", "--page",   "orders", "--overwrite"};
  auto installed = [&](TempDir& dir) { ASSERT_EQ(run_program(create, {.cwd = dir.path()}).exit_code, 0); };
  auto generated_once = [&](TempDir& dir) { ASSERT_EQ(run_program(form, {.cwd = dir.path()}).exit_code, 0); };
  auto nothing = [](TempDir&) {};
  const std::string env = "ERROR: failed to read 'config/db-connection.env': ";
  const std::string config = "ERROR: failed to read './frontend/payload/app-config.json': ";
  const std::string manifest = "ERROR: I/O error at 'out/.mivora-dedadiza-manifest.json': ";
  const Case cases[] = {
      {Hostile::Fifo, "config/db-connection.env", create, nothing, env + "not a regular file\n"},
      {Hostile::DevZero, "config/db-connection.env", create, nothing, env + "not a regular file\n"},
      {Hostile::Sparse, "config/db-connection.env", create, nothing, env + "larger than 1048576 bytes\n"},
      {Hostile::Sparse, "frontend/payload/app-config.json", create, nothing, config + "larger than 134217728 bytes\n"},
      {Hostile::Sparse, "frontend/payload/app-config.json", remove, installed,
       config + "larger than 134217728 bytes\n"},
      // A FIFO or a device there is not read at all: it is refused as the file to rewrite.
      {Hostile::Fifo, "frontend/payload/app-config.json", create, nothing,
       "ERROR: I/O error at './frontend/payload/app-config.json': is not a regular file; refusing to replace it\n"},
      {Hostile::DevZero, "frontend/payload/app-config.json", create, nothing,
       "ERROR: I/O error at './frontend/payload/app-config.json': is a symbolic link; refusing to write through it\n"},
      {Hostile::Sparse, shop + "orders.html", create, nothing,
       "ERROR: failed to read 'orders.html': larger than 536870912 bytes\n"},
      {Hostile::Sparse, shop + "orders.html", remove, installed,
       "ERROR: failed to read 'orders.html': larger than 536870912 bytes\n"},
      {Hostile::Fifo, "out/.mivora-dedadiza-manifest.json", form, generated_once, manifest + "not a regular file\n"},
      {Hostile::DevZero, "out/.mivora-dedadiza-manifest.json", form, generated_once,
       manifest + "is a symbolic link; refusing to write through it\n"},
      {Hostile::Sparse, "out/.mivora-dedadiza-manifest.json", form, generated_once,
       manifest + "larger than 134217728 bytes\n"},
      // Plugin discovery skips a broken plugin with a warning and goes on; asking for that
      // plugin then fails.
      {Hostile::Sparse,
       "plugins/mine/plugin.json",
       {"plugins", "inspect", "--plugin", "mine", "--plugins-dir", "plugins"},
       [](TempDir& dir) { fs::create_directories(dir.path() / "plugins/mine/templates"); },
       "[WARN] Plugin 'mine' was skipped — validation failed: plugin.json: cannot be read — larger than 1048576 "
       "bytes\nERROR: Plugin 'mine' is not found in the registry\n"},
      {Hostile::Fifo,
       "plugins/mine/plugin.json",
       {"plugins", "inspect", "--plugin", "mine", "--plugins-dir", "plugins"},
       [](TempDir& dir) { fs::create_directories(dir.path() / "plugins/mine/templates"); },
       "[WARN] Plugin 'mine' was skipped — validation failed: plugin.json: cannot be read — not a regular "
       "file\nERROR: Plugin 'mine' is not found in the registry\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(name_of(c.hostile)) + " at " + c.at + ", " + c.args[0] + " " + c.args[1]);
    TempDir dir;
    dir.write("app.json", PAYLOAD);
    ASSERT_EQ(run_program({"generate", "-p", "app.json", "--project", "shop"}, {.cwd = dir.path()}).exit_code, 0);
    c.prepare(dir);
    put(c.hostile, dir.path() / c.at);
    // Every regular file of the project with its bytes, to compare after the refused run; the
    // sparse file is only named (reading it would take the test's memory instead).
    auto project_files = [&] {
      std::map<std::string, std::string> files;
      for (const auto& entry : fs::recursive_directory_iterator(dir.path() / "frontend/apps/shop")) {
        if (!entry.is_regular_file()) continue;
        const std::string name = fs::relative(entry.path(), dir.path()).generic_string();
        files[name] = entry.file_size() > (std::uintmax_t{1} << 30) ? "(sparse)" : read_file(entry.path());
      }
      return files;
    };
    const auto before = project_files();

    RunResult r = run_capped(c.args, dir.path());
    EXPECT_EQ(r.exit_code, 1);
    EXPECT_EQ(r.err, c.err);
    EXPECT_EQ(project_files(), before);
  }
}

}  // namespace
}  // namespace mivora::test_support
