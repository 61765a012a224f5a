// `generate` over a project with the login overlay installed: the overlay's files survive
// and every page the run writes is guarded, also when the run fails half way. Run with
// vanilla-js-basic, which writes no login page of its own; the restoring of a plugin's login
// page over the overlay's is covered with a scripted generation (tests/cli).

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <map>
#include <sstream>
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

// The application, without the overlay's marker; `extra` adds top-level members.
std::string payload_text(const std::string& extra = "") {
  return R"({"appConfig":{"appName":"Shop","appCode":"shop","plugin":"vanilla-js-basic","apiBaseUrl":"http://x/api"},)"
         R"("pages":[)" +
         page("customers") + "," + page("orders") + "]" + extra + "}";
}

// The payload lives where `auth --create` looks for app-config.json, so the install marks
// the very file that `generate` reads.
void make_payload(const TempDir& dir) { dir.write("payload/app-config.json", payload_text()); }

// The tail of the WARNING about a protected project without the overlay's files, for the
// project `{}`.
const std::string MISSING_ALL =
    "login.html, signup.html, js/kvq_auth.js are not there: its pages load a guard script that is missing and stay "
    "open to everyone. Install the overlay with `mivora-dedadiza auth --create --project {} --frontend-path fe`\n";

std::string with_project(std::string text, const std::string& project) {
  text.replace(text.find("{}"), 2, project);
  return text;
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

// fe/shop generated, then the overlay installed on it.
void make_installed_project(const TempDir& dir) {
  make_payload(dir);
  RunResult first = generate(dir);
  ASSERT_EQ(first.exit_code, 0) << first.err;
  RunResult installed = install(dir);
  ASSERT_EQ(installed.exit_code, 0) << installed.err;
  ASSERT_EQ(box_row(installed.out, "Marker"), "payload/app-config.json");
}

// The overlay's files of fe/shop as they are.
std::vector<std::string> overlay_files(const TempDir& dir) {
  std::vector<std::string> files;
  for (const char* name : {"login.html", "signup.html", "js/kvq_auth.js"}) files.push_back(project_file(dir, name));
  return files;
}

// The .html files directly in `folder` but the overlay's two pages, each with the number of
// guard lines it carries.
std::map<std::string, std::size_t> guards_per_page(const fs::path& folder) {
  std::map<std::string, std::size_t> guards;
  for (const auto& entry : fs::directory_iterator(folder)) {
    const std::string name = entry.path().filename().string();
    if (entry.path().extension() != ".html" || name == "login.html" || name == "signup.html") continue;
    guards[name] = count_of(test_support::read_file(entry.path()), "js/kvq_auth.js");
  }
  return guards;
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
    overlay_ = overlay_files(dir_);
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

// Only the JSON boolean true says the overlay is installed. The overlay's own files, which
// say so too, are gone here, so the marker alone decides.
TEST_F(InstalledProject, AMarkerThatIsNotTheBooleanTrueKeepsNothing) {
  std::string payload = test_support::read_file(dir_.path() / "payload/app-config.json");
  const std::string enabled = "\"enabled\": true";
  ASSERT_TRUE(contains(payload, enabled));
  payload.replace(payload.find(enabled), enabled.size(), "\"enabled\": \"true\"");
  dir_.write("payload/app-config.json", payload);
  for (const char* name : {"login.html", "signup.html", "js/kvq_auth.js"}) fs::remove(dir_.path() / "fe/shop" / name);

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

// An overlay file that is there but cannot be read is not taken for absent (the run would
// then write over it): the run stops before it writes anything.
TEST_F(InstalledProject, AnOverlayFileThatCannotBeReadStopsTheRun) {
  const auto before = file_tree(dir_.path() / "fe");
  const fs::path script = dir_.path() / "fe/shop/js/kvq_auth.js";
  const auto size = fs::file_size(script);
  // Past the bound of any page: refused unread, as an unreadable disk block would be.
  fs::resize_file(script, 600ull * 1024 * 1024);
  RunResult r = generate(dir_, {"--overwrite"});
  fs::resize_file(script, size);
  EXPECT_EQ(r.exit_code, 1);
  EXPECT_TRUE(r.err.starts_with("ERROR: failed to read 'fe/shop/js/kvq_auth.js': ")) << r.err;
  EXPECT_EQ(file_tree(dir_.path() / "fe"), before);
}

// The project regenerated from a payload that does not carry the marker (one written before
// the install, or another example): the user protected the project, and it stays protected.
// The overlay counts as installed when the folder holds its files or the app-config.json that
// `auth` marks says so; each alone is enough. Whole application and single page alike.
TEST(ProtectedProjectFromAnotherPayload, KeepsTheOverlay) {
  struct Case {
    const char* name;
    std::function<void(const TempDir&)> leave;  // what of the installed overlay is left
    std::string err;
  };
  const Case cases[] = {
      {"the overlay's files and the marker", [](const TempDir&) {}, ""},
      {"the overlay's files alone", [](const TempDir& dir) { make_payload(dir); }, ""},
      {"the marker alone",
       [](const TempDir& dir) {
         for (const char* name : {"login.html", "signup.html", "js/kvq_auth.js"})
           fs::remove(dir.path() / "fe/shop" / name);
       },
       "WARNING: 'fe/shop' is a project protected by the login overlay, but " + with_project(MISSING_ALL, "shop")},
  };
  const std::vector<std::string> whole = {"generate",        "-p", "plain.json", "--project", "shop",
                                          "--frontend-path", "fe", "--overwrite"};
  std::vector<std::string> one_page = whole;
  one_page.insert(one_page.end(), {"--scope", "form", "--page", "orders"});
  for (const Case& c : cases) {
    TempDir dir;
    make_installed_project(dir);
    dir.write("plain.json", payload_text());
    c.leave(dir);
    const auto overlay_before = file_tree(dir.path() / "fe/shop");
    for (const auto& args : {whole, one_page}) {
      SCOPED_TRACE(std::string(c.name) + (args.size() > whole.size() ? ", one page" : ", whole application"));
      RunResult r = run_program(args, {.cwd = dir.path()});
      ASSERT_EQ(r.exit_code, 0) << r.err;
      EXPECT_EQ(r.err, c.err);
      for (const char* name : {"login.html", "signup.html", "js/kvq_auth.js"}) {
        const auto before = overlay_before.find(name);
        const fs::path now = dir.path() / "fe/shop" / name;
        if (before == overlay_before.end()) {
          EXPECT_FALSE(fs::exists(now)) << name;
        } else {
          EXPECT_EQ(test_support::read_file(now), before->second) << name;
        }
      }
      for (const auto& [page, guards] : guards_per_page(dir.path() / "fe/shop")) EXPECT_EQ(guards, 1u) << page;
    }
  }
}

// A payload with a login of the plugin's own (`auth`) over the overlay's files: keeping the
// overlay's guard beside the plugin's would send visitors from one login page to the other,
// dropping it would leave the overlay half there. Refused, and nothing changes; the way out it
// names keeps the other projects of the front end protected (the marker is theirs too). A
// project that only shares the front end's marker is protected by its own login: generated
// as its payload says.
TEST_F(InstalledProject, APayloadWithItsOwnLoginOverTheOverlayIsRefused) {
  dir_.write("own-login.json", payload_text(R"(,"auth":{"appCode":"SHOP","authApiUrl":"http://x/auth"})"));
  const auto before = file_tree(dir_.path());
  RunResult r =
      run_program({"generate", "-p", "own-login.json", "--project", "shop", "--frontend-path", "fe", "--overwrite"},
                  {.cwd = dir_.path()});
  EXPECT_EQ(r.exit_code, 1);
  EXPECT_EQ(r.err,
            "ERROR: 'fe/shop' is protected by the login overlay; the payload's own login ('auth') would send visitors "
            "back and forth between the two login pages. Generate from a payload without 'auth' to keep the overlay; "
            "removing the overlay would also drop the marker in 'payload/app-config.json', which protects the other "
            "projects of the front end\n");
  EXPECT_EQ(file_tree(dir_.path()), before);

  RunResult other = run_program({"generate", "-p", "own-login.json", "--project", "other", "--frontend-path", "fe"},
                                {.cwd = dir_.path()});
  ASSERT_EQ(other.exit_code, 0) << other.err;
  EXPECT_EQ(other.err, "");
  for (const auto& [page, guards] : guards_per_page(dir_.path() / "fe/other")) EXPECT_EQ(guards, 0u) << page;
}

// `init --overwrite` over the installed overlay keeps it as a generation does: its files stay
// and every page the plugin writes carries the guard once. A starter payload with the
// plugin's own login (no --no-auth) would put a second login and guard beside the overlay's:
// refused, naming the way out, and nothing changes.
TEST(InitOverAnInstalledOverlay, KeepsItWithNoAuthAndIsRefusedWithAPluginLogin) {
  struct Case {
    const char* plugin;
    bool no_auth;
  };
  for (const Case c : {Case{"vanilla-js-auth", true}, Case{"vanilla-js-custom", true}, Case{"vanilla-js-auth", false},
                       Case{"vanilla-js-custom", false}}) {
    SCOPED_TRACE(std::string(c.plugin) + (c.no_auth ? " --no-auth" : ""));
    TempDir dir;
    make_installed_project(dir);
    const std::vector<std::string> overlay = overlay_files(dir);
    const auto before = file_tree(dir.path());
    std::vector<std::string> args = {"init", "--plugin", c.plugin, "-o", "fe/shop", "--overwrite"};
    if (c.no_auth) args.push_back("--no-auth");
    RunResult r = run_program(args, {.cwd = dir.path()});

    EXPECT_EQ(overlay_files(dir), overlay);
    if (!c.no_auth) {
      EXPECT_EQ(r.exit_code, 1);
      EXPECT_EQ(r.err,
                "ERROR: 'fe/shop' is protected by the login overlay; a starting application with the plugin's own "
                "login would send visitors back and forth between the two login pages. Run init with --no-auth to "
                "keep the overlay; removing the overlay would also drop the marker in 'payload/app-config.json', "
                "which protects the other projects of the front end\n");
      EXPECT_EQ(file_tree(dir.path()), before);
      continue;
    }
    ASSERT_EQ(r.exit_code, 0) << r.err;
    EXPECT_EQ(r.err, "");
    EXPECT_FALSE(fs::exists(dir.path() / "fe/shop/js/auth.js"));
    EXPECT_TRUE(contains(project_file(dir, "index.html"), GUARD_LINE + "</head>"));
    for (const auto& [page, guards] : guards_per_page(dir.path() / "fe/shop")) EXPECT_EQ(guards, 1u) << page;
  }
}

// The way out an init with the plugin's own login is told never opens another project: a
// marker the front end's projects share protects them all, and `auth --remove` for one of
// them would drop it, so only --no-auth is offered, for a new project of the front end too.
// A marker of the project's own may go: then removing the overlay is offered, and works.
TEST(InitWithAPluginLoginUnderTheOverlay, IsOfferedNoWayOutThatOpensAnotherProject) {
  const std::string refusal =
      "ERROR: '{}' is protected by the login overlay; a starting application with the plugin's own login would send "
      "visitors back and forth between the two login pages. Run init with --no-auth to keep the overlay";
  struct Case {
    const char* name;
    const char* output;
    bool own_marker;  // the project's app-config.json is inside its folder, its alone
    std::string way_out;
  };
  const Case cases[] = {
      {"a new project of the front end", "fe/newp2", false,
       "; removing the overlay would also drop the marker in 'payload/app-config.json', which protects the other "
       "projects of the front end\n"},
      {"a project with a marker of its own", "fe/shop", true,
       ", or remove the overlay first with `mivora-dedadiza auth --remove --project shop --frontend-path fe`\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    if (c.own_marker) {
      dir.write("fe/shop/payload/app-config.json", payload_text());
      ASSERT_EQ(run_program({"generate", "-p", "fe/shop/payload/app-config.json", "--project", "shop",
                             "--frontend-path", "fe", "--overwrite"},
                            {.cwd = dir.path()})
                    .exit_code,
                0);
      RunResult installed = install(dir);
      ASSERT_EQ(installed.exit_code, 0) << installed.err;
      ASSERT_EQ(box_row(installed.out, "Marker"), "fe/shop/payload/app-config.json");
    } else {
      make_installed_project(dir);
    }
    const auto before = file_tree(dir.path());
    const std::vector<std::string> init = {"init", "--plugin", "vanilla-js-auth", "-o", c.output, "--overwrite"};
    RunResult r = run_program(init, {.cwd = dir.path()});
    EXPECT_EQ(r.exit_code, 1);
    EXPECT_EQ(r.err, with_project(refusal, c.output) + c.way_out);
    EXPECT_EQ(file_tree(dir.path()), before);
    if (!c.own_marker) continue;

    // The offered command, then the init again.
    ASSERT_EQ(
        run_program({"auth", "--remove", "--project", "shop", "--frontend-path", "fe", "--force"}, {.cwd = dir.path()})
            .exit_code,
        0);
    RunResult again = run_program(init, {.cwd = dir.path()});
    EXPECT_EQ(again.exit_code, 0) << again.err;
  }
}

// An init with another plugin over a protected project: the folder is that plugin's project,
// which no choice about the login changes, so that is what the init is told, not how to
// keep the overlay. Nothing changes.
TEST(InitOverAnotherPluginsProtectedProject, IsToldOfThePluginFirst) {
  struct Case {
    const char* plugin;  // the project's
    std::vector<std::string> start;
  };
  const Case cases[] = {
      {"vanilla-js-custom", {"init", "--plugin", "vanilla-js-custom", "-o", "fe/shop", "--no-auth"}},
      {"vanilla-js-basic",
       {"generate", "-p", "app-config.json", "--project", "shop", "--frontend-path", "fe", "--scope", "form", "--page",
        "orders"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.plugin);
    TempDir dir;
    make_payload(dir);
    ASSERT_EQ(run_program(c.start, {.cwd = dir.path()}).exit_code, 0);
    RunResult installed = install(dir);
    ASSERT_EQ(installed.exit_code, 0) << installed.err;
    const auto before = file_tree(dir.path());
    RunResult r =
        run_program({"init", "--plugin", "vanilla-js-auth", "-o", "fe/shop", "--overwrite"}, {.cwd = dir.path()});
    EXPECT_EQ(r.exit_code, 1);
    EXPECT_EQ(r.err, std::string("ERROR: Plugin 'vanilla-js-auth' does not match the project manifest which is using "
                                 "plugin '") +
                         c.plugin + "'. All generate operations within a single project must use the same plugin.\n");
    EXPECT_EQ(file_tree(dir.path()), before);
  }
}

// A payload that marks its project protected, generated or started where the overlay's files
// are not (another project of the same front end, or files deleted by hand): every page still
// carries the guard, and a WARNING names the missing files and the command that installs
// them. That command puts things right: the next run says nothing.
TEST(ProtectedProjectWithoutTheOverlay, IsGuardedAndWarnedAbout) {
  const std::string& missing_all = MISSING_ALL;
  struct Case {
    const char* name;
    std::vector<std::string> args;
    const char* project;
    std::string warning_end;
  };
  const Case cases[] = {
      {"another project",
       {"generate", "-p", "app-config.json", "--project", "other", "--frontend-path", "fe"},
       "other",
       missing_all},
      {"a fresh init", {"init", "--plugin", "vanilla-js-custom", "-o", "fe/third", "--no-auth"}, "third", missing_all},
      {"the signup page deleted",
       {"generate", "-p", "app-config.json", "--project", "shop", "--frontend-path", "fe", "--overwrite"},
       "shop",
       "signup.html is not there: its pages send visitors to overlay pages that are missing. Install the overlay with "
       "`mivora-dedadiza auth --create --project {} --frontend-path fe`\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    make_installed_project(dir);
    fs::remove(dir.path() / "fe/shop/signup.html");
    RunResult r = run_program(c.args, {.cwd = dir.path()});
    ASSERT_EQ(r.exit_code, 0) << r.err;
    const std::string folder = std::string("fe/") + c.project;
    EXPECT_EQ(r.err, "WARNING: '" + folder + "' is a project protected by the login overlay, but " +
                         with_project(c.warning_end, c.project));
    for (const auto& [page, guards] : guards_per_page(dir.path() / folder)) EXPECT_EQ(guards, 1u) << page;

    // The command between the backquotes, run as the user would run it.
    const std::size_t command = r.err.find("`mivora-dedadiza ") + 1;
    std::vector<std::string> install_args;
    std::istringstream words(r.err.substr(command, r.err.rfind('`') - command));
    for (std::string word; words >> word;) install_args.push_back(word);
    install_args.erase(install_args.begin());
    ASSERT_EQ(run_program(install_args, {.cwd = dir.path()}).exit_code, 0);
    RunResult again = run_program(
        {"generate", "-p", "app-config.json", "--project", c.project, "--frontend-path", "fe", "--overwrite"},
        {.cwd = dir.path()});
    EXPECT_EQ(again.exit_code, 0) << again.err;
    EXPECT_EQ(again.err, "");
  }
}

}  // namespace
}  // namespace mivora::test_support
