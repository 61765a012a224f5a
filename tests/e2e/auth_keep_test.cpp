// `generate` over a project with the login overlay installed: the overlay's files survive
// and every page the run writes is guarded, also when the run fails half way. Run with
// vanilla-js-basic, which writes no login page of its own; the restoring of a plugin's login
// page over the overlay's is covered with a scripted generation (tests/cli).

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "../support/box_rows.h"
#include "../support/guard_line.h"
#include "../support/run_program.h"
#include "../support/text.h"

namespace mivora::test_support {
namespace {

namespace fs = std::filesystem;
using test_support::box_row;
using test_support::contains;
using test_support::count_of;
using test_support::file_tree;
using test_support::GUARD_LINE;

std::string page(const char* id) {
  return std::string(R"({"pageId":")") + id + R"(","pageTitle":")" + id + R"(","apiPath":")" + id +
         R"(","primaryKey":"id","displayField":"code","fields":[{"name":"code","type":"text","label":"Code"}]})";
}

// The payload lives where `auth --create` looks for app-config.json, so the install marks
// the very file that `generate` reads.
void make_payload(const TempDir& dir) {
  dir.write(
      "payload/app-config.json",
      R"({"appConfig":{"appName":"Shop","appCode":"shop","plugin":"vanilla-js-basic","apiBaseUrl":"http://x/api"},)"
      R"("pages":[)" +
          page("customers") + "," + page("orders") + "]}");
}

RunResult generate(const TempDir& dir, std::vector<std::string> extra = {}) {
  std::vector<std::string> args = {"generate", "-p", "app-config.json", "--project", "shop", "--frontend-path", "fe"};
  args.insert(args.end(), extra.begin(), extra.end());
  return run_program(args, {.cwd = dir.path()});
}

RunResult install(const TempDir& dir) {
  return run_program({"auth", "--create", "--project", "shop", "--frontend-path", "fe", "--overwrite"},
                     {.cwd = dir.path()});
}

std::string project_file(const TempDir& dir, const char* name) {
  return test_support::read_file(dir.path() / "fe/shop" / name);
}

// The files under js/ that a generation writes (archives and the overlay's script left out).
std::map<std::string, std::string> generated_scripts(const TempDir& dir) {
  auto files = file_tree(dir.path() / "fe/shop/js");
  std::erase_if(files,
                [](const auto& file) { return contains(file.first, ".archive.") || file.first == "kvq_auth.js"; });
  return files;
}

class InstalledProject : public testing::Test {
 protected:
  void SetUp() override {
    make_payload(dir_);
    RunResult first = generate(dir_);
    ASSERT_EQ(first.exit_code, 0) << first.err;
    scripts_ = generated_scripts(dir_);
    RunResult installed = install(dir_);
    ASSERT_EQ(installed.exit_code, 0) << installed.err;
    ASSERT_EQ(box_row(installed.out, "Marker"), "payload/app-config.json");
    for (const char* name : {"login.html", "signup.html", "js/kvq_auth.js"})
      overlay_.push_back(project_file(dir_, name));
  }

  void expect_overlay_kept() const {
    int i = 0;
    for (const char* name : {"login.html", "signup.html", "js/kvq_auth.js"}) {
      EXPECT_EQ(project_file(dir_, name), overlay_[i++]) << name;
    }
  }

  TempDir dir_;
  std::map<std::string, std::string> scripts_;  // js/ as the generation wrote it
  std::vector<std::string> overlay_;
};

TEST_F(InstalledProject, RegenerationKeepsTheOverlayAndGuardsEveryPageOnce) {
  for (int run = 0; run < 2; ++run) {
    RunResult r = generate(dir_, {"--overwrite"});
    ASSERT_EQ(r.exit_code, 0) << r.err;
    EXPECT_EQ(r.err, "");
    expect_overlay_kept();
    for (const char* name : {"index.html", "customers.html", "orders.html"}) {
      const std::string text = project_file(dir_, name);
      EXPECT_EQ(count_of(text, "js/kvq_auth.js"), 1u) << name << " run " << run;
      EXPECT_TRUE(contains(text, GUARD_LINE + "</head>")) << name;
    }
    EXPECT_EQ(generated_scripts(dir_), scripts_) << "nothing under js/ is guarded";
  }
}

// Only the JSON boolean true says the overlay is installed.
TEST_F(InstalledProject, AMarkerThatIsNotTheBooleanTrueKeepsNothing) {
  std::string payload = test_support::read_file(dir_.path() / "payload/app-config.json");
  const std::string enabled = "\"enabled\": true";
  ASSERT_TRUE(contains(payload, enabled));
  payload.replace(payload.find(enabled), enabled.size(), "\"enabled\": \"true\"");
  dir_.write("payload/app-config.json", payload);

  RunResult r = generate(dir_, {"--overwrite"});
  ASSERT_EQ(r.exit_code, 0) << r.err;
  for (const char* name : {"customers.html", "orders.html"}) {
    EXPECT_EQ(count_of(project_file(dir_, name), "js/kvq_auth.js"), 0u) << name;
  }
}

TEST_F(InstalledProject, ASinglePageRunGuardsOnlyItsOwnPages) {
  std::string customers = project_file(dir_, "customers.html");
  customers.erase(customers.find(GUARD_LINE), GUARD_LINE.size());
  dir_.write("fe/shop/customers.html", customers);

  RunResult r = generate(dir_, {"--scope", "form", "--page", "orders"});
  ASSERT_EQ(r.exit_code, 0) << r.err;
  EXPECT_EQ(count_of(project_file(dir_, "orders.html"), "js/kvq_auth.js"), 1u);
  EXPECT_EQ(project_file(dir_, "customers.html"), customers);
  expect_overlay_kept();
}

// An `auth` block added to the payload of a project with the overlay would make the plugin
// write its own login page and guard beside the overlay's, each sending visitors to its own
// login page. Generation refuses it as an invalid payload and leaves the project untouched;
// `validate` says the same.
TEST_F(InstalledProject, APayloadThatAlsoSignsInByItselfIsRefused) {
  std::string payload = test_support::read_file(dir_.path() / "payload/app-config.json");
  payload.insert(payload.find('{') + 1, R"("auth": {"appCode": "SHOP", "authApiUrl": "http://x/auth"}, )");
  dir_.write("payload/app-config.json", payload);
  const auto before = file_tree(dir_.path() / "fe");
  const std::string error =
      "  ERROR: auth and embeddedAuth.enabled must not be set together: the app signs in through the plugin's own "
      "login page, and the embedded login overlay would send visitors back and forth between the two login pages. "
      "Remove the overlay (auth --remove) or the 'auth' block\n";

  RunResult r = generate(dir_, {"--overwrite"});
  EXPECT_EQ(r.exit_code, 1);
  EXPECT_EQ(r.err, "");
  EXPECT_TRUE(
      r.out.ends_with("│ Generate failed              │\n"
                      "╰──────────────────────────────╯\n" +
                      error))
      << r.out;
  EXPECT_EQ(file_tree(dir_.path() / "fe"), before);

  RunResult checked = run_program({"validate", "-p", "app-config.json"}, {.cwd = dir_.path()});
  EXPECT_EQ(checked.exit_code, 1);
  EXPECT_TRUE(contains(checked.out, error)) << checked.out;
}

// A run that fails half way (a folder where js/orders.js goes) reports exactly what it would
// report without the overlay, and takes back every page it wrote before: the project stays
// as the installed overlay left it, every page guarded.
TEST_F(InstalledProject, AFailedRegenerationChangesNothing) {
  TempDir plain;
  make_payload(plain);
  ASSERT_EQ(generate(plain).exit_code, 0);
  for (const TempDir* dir : {&dir_, &plain}) {
    fs::remove(dir->path() / "fe/shop/js/orders.js");
    fs::create_directories(dir->path() / "fe/shop/js/orders.js");
  }
  RunResult without_overlay = generate(plain, {"--overwrite"});
  ASSERT_EQ(without_overlay.exit_code, 1);
  ASSERT_TRUE(without_overlay.err.starts_with("ERROR: ")) << without_overlay.err;

  const auto before = file_tree(dir_.path() / "fe");
  RunResult r = generate(dir_, {"--overwrite"});
  EXPECT_EQ(r.exit_code, 1);
  EXPECT_EQ(r.out, without_overlay.out);
  EXPECT_EQ(r.err, without_overlay.err);
  EXPECT_EQ(file_tree(dir_.path() / "fe"), before);
  expect_overlay_kept();
  const std::string customers = project_file(dir_, "customers.html");
  EXPECT_EQ(count_of(customers, "js/kvq_auth.js"), 1u);
  EXPECT_FALSE(fs::exists(dir_.path() / "fe/shop/customers.html.archive.000")) << "archived by the failed run";
}

}  // namespace
}  // namespace mivora::test_support
