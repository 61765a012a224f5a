// `auth --create` and `auth --remove` failing at each of their changes in turn, as a full
// disk or a read-only file would make them fail: every failed run leaves the project exactly
// as it found it (files, folders, links), and the run after it succeeds.

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>

#include "../support/current_folder.h"
#include "../support/failing_change.h"
#include "../support/files.h"
#include "../support/guard_line.h"
#include "overlay/auth_install.h"
#include "overlay/auth_remove.h"

namespace mivora::overlay {
namespace {

namespace fs = std::filesystem;
using test_support::entry_tree;
using test_support::FailingChange;
using test_support::GUARD_LINE;
using test_support::read_file;
using test_support::TempDir;

const std::string PAGE = "<html>\n<head>\n  <title>x</title>\n</head>\n<body></body>\n</html>\n";

void make_project(const TempDir& dir) {
  for (const char* page : {"index.html", "orders.html", "customers.html"})
    dir.write(std::string("fe/shop/") + page, PAGE);
  dir.write("fe/shop/js/orders.js", "orders();\n");
  dir.write("fe/shop/css/global-list.css", "/* list */");
  dir.write("fe/payload/app-config.json", R"({"appConfig": {"apiBaseUrl": "http://x/api"}, "pages": []})");
}

const RemovalQuestion NO_QUESTION{.can_ask = [] { return false; },
                                  .ask = [](std::string_view) -> Expected<bool, std::string> { return false; }};

Expected<Unit, std::string> create(bool overwrite = false) {
  return install_auth_overlay({.frontend_path = "fe", .api_base_url = std::nullopt, .overwrite = overwrite}, "shop");
}

Expected<Unit, std::string> remove() {
  auto removed = remove_auth_overlay({.frontend_path = "fe", .force = true}, "shop", NO_QUESTION);
  if (!removed) return unexpected(std::move(removed).error());
  return Unit{};
}

// Fails `run` at its first change, then its second, and so on, until a run makes no more
// changes than that: then it has succeeded. Returns the number of failed runs.
int fail_at_each_change(const TempDir& dir, const std::function<Expected<Unit, std::string>()>& run) {
  const auto before = entry_tree(dir.path());
  for (int n = 0;; ++n) {
    SCOPED_TRACE("change " + std::to_string(n));
    FailingChange fault(n);
    auto outcome = run();
    if (!fault.fired()) {
      EXPECT_TRUE(outcome) << outcome.error();
      return n;
    }
    if (outcome) {
      ADD_FAILURE() << "the run succeeded although a change failed";
      return n;
    }
    EXPECT_TRUE(outcome.error().find("No space left on device") != std::string::npos) << outcome.error();
    if (entry_tree(dir.path()) != before) {
      ADD_FAILURE() << "the project changed";
      return n;
    }
  }
}

class AuthFaults : public testing::Test {
 protected:
  TempDir dir_;
  test_support::CurrentFolder in_dir_{dir_.path()};
};

TEST_F(AuthFaults, CreateIntoAGeneratedProject) {
  make_project(dir_);
  EXPECT_GE(fail_at_each_change(dir_, [] { return create(); }), 10);
  for (const char* page : {"index.html", "orders.html", "customers.html"}) {
    EXPECT_EQ(read_file(dir_.path() / "fe/shop" / page),
              "<html>\n<head>\n  <title>x</title>\n" + GUARD_LINE + "</head>\n<body></body>\n</html>\n")
        << page;
  }
  EXPECT_TRUE(read_file(dir_.path() / "fe/payload/app-config.json").find("\"embeddedAuth\"") != std::string::npos);
}

TEST_F(AuthFaults, CreateWithOverwriteOverAnInstalledOverlay) {
  make_project(dir_);
  ASSERT_TRUE(create());
  EXPECT_GE(fail_at_each_change(dir_, [] { return create(true); }), 6);
  for (const char* file : {"login.html", "signup.html", "js/kvq_auth.js"}) {
    EXPECT_TRUE(fs::is_regular_file(dir_.path() / "fe/shop" / (std::string(file) + ".archive.000"))) << file;
    EXPECT_FALSE(fs::exists(dir_.path() / "fe/shop" / (std::string(file) + ".archive.001"))) << file;
  }
}

// Nothing there yet: the folders the run makes go again with a failure.
TEST_F(AuthFaults, CreateIntoAFolderThatDoesNotExist) {
  EXPECT_GE(fail_at_each_change(dir_, [] { return create(); }), 5);
  EXPECT_TRUE(fs::is_regular_file(dir_.path() / "fe/shop/js/kvq_auth.js"));
  EXPECT_TRUE(fs::is_regular_file(dir_.path() / "payload/app-config.json"));
}

TEST_F(AuthFaults, RemoveFromAnInstalledProject) {
  make_project(dir_);
  ASSERT_TRUE(create());
  EXPECT_GE(fail_at_each_change(dir_, [] { return remove(); }), 6);
  for (const char* page : {"index.html", "orders.html", "customers.html"}) {
    EXPECT_EQ(read_file(dir_.path() / "fe/shop" / page), PAGE) << page;
  }
  EXPECT_FALSE(fs::exists(dir_.path() / "fe/shop/js/kvq_auth.js"));
  EXPECT_EQ(read_file(dir_.path() / "fe/payload/app-config.json"),
            "{\n  \"appConfig\": {\n    \"apiBaseUrl\": \"http://x/api\"\n  },\n  \"pages\": []\n}");
}

}  // namespace
}  // namespace mivora::overlay
