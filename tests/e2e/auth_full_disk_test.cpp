// `auth --create` and `auth --remove` on a file system that is full, at every amount of free
// space from none to enough: each failed run leaves the project byte for byte as it was, and
// once there is room the run succeeds. Needs a small file system of its own (a tmpfs mounted
// for the test), so it is skipped where the test may not mount one.

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "../support/guard_line.h"
#include "../support/run_program.h"
#include "../support/small_file_system.h"
#include "../support/text.h"

namespace mivora::test_support {
namespace {

namespace fs = std::filesystem;

RunResult auth(const fs::path& cwd, std::vector<std::string> args) {
  std::vector<std::string> all = {"auth"};
  all.insert(all.end(), args.begin(), args.end());
  all.insert(all.end(), {"--project", "shop", "--frontend-path", "fe"});
  return run_program(all, {.cwd = cwd});
}

// Runs `args` with 0, 4 KiB, 8 KiB ... free until it succeeds; every failure must leave the
// project as it was. Returns the number of failed runs.
int fill_until_it_fits(SmallFileSystem& disk, const std::vector<std::string>& args) {
  const auto before = disk.project();
  for (int pages = 0; pages < 256; ++pages) {
    SCOPED_TRACE(std::to_string(pages) + " pages free");
    disk.leave_free(static_cast<std::size_t>(pages) * 4096);
    RunResult r = auth(disk.root(), args);
    if (r.exit_code == 0) return pages;
    EXPECT_EQ(r.exit_code, 1);
    EXPECT_TRUE(contains(r.err, "No space left on device")) << r.err;
    EXPECT_EQ(disk.project(), before);
    if (testing::Test::HasFailure()) return pages;
  }
  ADD_FAILURE() << "never fitted";
  return -1;
}

TEST(AuthFullDisk, EveryFailedRunLeavesTheProjectAsItWas) {
  SmallFileSystem disk(2 * 1024 * 1024);
  if (!disk.mounted()) GTEST_SKIP() << "a tmpfs cannot be mounted here";
  const std::string page = "<html>\n<head>\n  <title>x</title>\n</head>\n<body></body>\n</html>\n";
  for (const char* name : {"index.html", "orders.html", "customers.html"}) {
    write_file(disk.root() / "fe/shop" / name, page);
  }
  write_file(disk.root() / "fe/payload/app-config.json", std::string(10000, ' ') + R"({"appConfig": {}})");

  EXPECT_GT(fill_until_it_fits(disk, {"--create"}), 1);
  for (const char* name : {"index.html", "orders.html", "customers.html"}) {
    EXPECT_TRUE(contains(read_file(disk.root() / "fe/shop" / name), GUARD_LINE)) << name;
  }
  EXPECT_GT(fill_until_it_fits(disk, {"--create", "--overwrite"}), 1);
  EXPECT_GT(fill_until_it_fits(disk, {"--remove", "--force"}), 0);
  for (const char* name : {"index.html", "orders.html", "customers.html"}) {
    EXPECT_EQ(read_file(disk.root() / "fe/shop" / name), page) << name;
  }
}

}  // namespace
}  // namespace mivora::test_support
