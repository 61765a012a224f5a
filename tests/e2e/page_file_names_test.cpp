// Page ids that would name the application's own files: each plugin's shared and app files
// and the login overlay's are refused by validate, preview and generate, one line per page
// naming the page and the files; nothing is generated.

#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "../support/run_program.h"

namespace mivora::test_support {
namespace {

const char* const IDS[] = {"common",  "sidebar",           "login", "signup", "index", "config", "auth", "kvq_auth",
                           "Sidebar", "dashboard-runtime", "orders"};

std::string payload_for(const std::string& plugin, const std::string& extra = "") {
  std::string pages;
  for (const char* id : IDS) {
    pages += std::string(pages.empty() ? "" : ",") + R"({"pageId":")" + id +
             R"(","pageTitle":"T","primaryKey":"code","displayField":"code","apiPath":"x",)"
             R"("fields":[{"name":"code","type":"text","label":"Code","inTable":true}]})";
  }
  return R"({"appConfig":{"appName":"Shop","appCode":"shop","plugin":")" + plugin +
         R"(","apiBaseUrl":"http://x/api"},"pages":[)" + pages + "]" + extra + "}";
}

std::string refused(const std::string& id, const std::string& files) {
  return "[" + id + "] pageId '" + id + "' would replace the app's own " + files + "; choose another pageId";
}

// The lines of `text` that carry "ERROR: ", from that word on.
std::vector<std::string> error_lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);)
    if (auto at = line.find("ERROR: "); at != std::string::npos) lines.push_back(line.substr(at + 7));
  return lines;
}

TEST(PageFileNames, PagesNamedLikeTheAppsOwnFilesAreRefused) {
  // The overlay's files are refused whatever the plugin: `auth --create` may come later.
  const std::vector<std::string> overlay = {refused("login", "'login.html'"), refused("signup", "'signup.html'"),
                                            refused("kvq_auth", "'js/kvq_auth.js'")};
  struct Case {
    std::string plugin;
    std::vector<std::string> errors;
  };
  const Case cases[] = {
      {"vanilla-js-basic",
       {refused("common", "'js/common.js'"), refused("login", "'login.html'"), refused("signup", "'signup.html'"),
        refused("index", "'index.html'"), refused("kvq_auth", "'js/kvq_auth.js'")}},
      {"vanilla-js-custom",
       {refused("common", "'js/common.js'"), refused("sidebar", "'sidebar.html'"),
        refused("login", "'login.html', 'js/login.js'"), refused("signup", "'signup.html'"),
        refused("index", "'index.html'"), refused("config", "'js/config.js'"), refused("auth", "'js/auth.js'"),
        refused("kvq_auth", "'js/kvq_auth.js'"), refused("Sidebar", "'sidebar.html'")}},
      {"vanilla-js-auth",
       {refused("common", "'js/common.js'"), refused("sidebar", "'sidebar.html'"),
        refused("login", "'login.html', 'js/login.js'"), refused("signup", "'signup.html'"),
        refused("index", "'index.html'"), refused("config", "'js/config.js'"), refused("auth", "'js/auth.js'"),
        refused("kvq_auth", "'js/kvq_auth.js'"), refused("Sidebar", "'sidebar.html'"),
        refused("dashboard-runtime", "'js/dashboard-runtime.js'")}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.plugin);
    TempDir dir;
    dir.write("app.json", payload_for(c.plugin));

    RunResult validate = run_program({"validate", "-p", "app.json"}, {.cwd = dir.path()});
    EXPECT_EQ(validate.exit_code, 1);
    EXPECT_EQ(error_lines(validate.out), c.errors) << validate.out;

    RunResult preview = run_program({"preview", "-p", "app.json"}, {.cwd = dir.path()});
    EXPECT_EQ(preview.exit_code, 1);
    EXPECT_EQ(error_lines(preview.out), c.errors) << preview.out;

    for (const char* scope : {"app", "form"}) {
      RunResult generate = run_program(
          {"generate", "-p", "app.json", "-o", "out", "--scope", scope, "--page", "orders"}, {.cwd = dir.path()});
      EXPECT_EQ(generate.exit_code, 1) << scope;
      EXPECT_EQ(error_lines(generate.out), c.errors) << scope << "\n" << generate.out;
      EXPECT_FALSE(std::filesystem::exists(dir.path() / "out")) << scope;
    }
  }

  // A plugin nobody has: `validate` says so as `generate` does. Beside the payload's own
  // errors, the clashes it can know of are listed: the overlay's files.
  TempDir dir;
  dir.write("app.json", payload_for("no-such-plugin"));
  RunResult unknown = run_program({"validate", "-p", "app.json"}, {.cwd = dir.path()});
  EXPECT_EQ(unknown.exit_code, 1);
  EXPECT_EQ(unknown.out, "");
  EXPECT_EQ(unknown.err, "ERROR: Plugin 'no-such-plugin' is not found in the registry\n");
  dir.write("app.json", payload_for("no-such-plugin", R"(,"navigation":7)"));
  RunResult invalid = run_program({"validate", "-p", "app.json"}, {.cwd = dir.path()});
  EXPECT_EQ(invalid.exit_code, 1);
  std::vector<std::string> lines = error_lines(invalid.out);
  ASSERT_GT(lines.size(), overlay.size()) << invalid.out;
  EXPECT_EQ(std::vector<std::string>(lines.end() - static_cast<long>(overlay.size()), lines.end()), overlay);
}

// The homepage writes index.html as well as its own page: that is its job, not a clash.
TEST(PageFileNames, TheHomepagesIndexIsNoClash) {
  TempDir dir;
  dir.write(
      "app.json",
      R"({"appConfig":{"appName":"Shop","appCode":"shop","plugin":"vanilla-js-auth","apiBaseUrl":"http://x/api"},)"
      R"("homepage":"orders","pages":[{"pageId":"orders","pageTitle":"T","primaryKey":"code",)"
      R"("displayField":"code","apiPath":"x","fields":[{"name":"code","type":"text","label":"C","inTable":true}]}]})");
  EXPECT_EQ(run_program({"validate", "-p", "app.json"}, {.cwd = dir.path()}).exit_code, 0);
  RunResult generate = run_program({"generate", "-p", "app.json", "-o", "out"}, {.cwd = dir.path()});
  EXPECT_EQ(generate.exit_code, 0) << generate.out << generate.err;
  EXPECT_TRUE(std::filesystem::is_regular_file(dir.path() / "out/index.html"));
  EXPECT_TRUE(std::filesystem::is_regular_file(dir.path() / "out/orders.html"));
}

}  // namespace
}  // namespace mivora::test_support
