// `auth --remove` end to end on projects made by hand in the shape the plugins leave them
// (vanilla-js-auth's theme files, its pages and sidebar fragment): what it removes, what it
// leaves, when it refuses or finds nothing to do, and its question on a pseudo-terminal.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "../support/box_rows.h"
#include "../support/run_program.h"
#include "../support/strace.h"
#include "../support/text.h"
#include "pty_session.h"

namespace mivora::test_support {
namespace {

namespace fs = std::filesystem;
using test_support::box_row;
using test_support::contains;
using test_support::count_of;
using test_support::entry_tree;
using test_support::file_tree;

const std::string PAGE =
    "<!DOCTYPE html>\n<html lang=\"id\">\n<head>\n  <meta charset=\"utf-8\">\n  <title>Orders</title>\n</head>\n"
    "<body></body>\n</html>\n";
const std::string SIDEBAR = "<div class=\"app-sidebar-menu\"><a href=\"orders.html\">Orders</a></div>\n";
const std::string APP_CONFIG = R"({"appConfig": {"appName": "Shop"}, "pages": []})";

// A vanilla-js-auth project of a payload without `auth` (no login page of its own), with its
// app-config.json beside the frontend folder.
void make_auth_project(const TempDir& dir, const std::string& app_config = APP_CONFIG) {
  dir.write("fe/shop/assets/css/style.bundle.css", "/* theme */");
  dir.write("fe/shop/index.html", PAGE);
  dir.write("fe/shop/orders.html", PAGE);
  dir.write("fe/shop/sidebar.html", SIDEBAR);
  dir.write("fe/shop/js/orders.js", "orders();\n");
  dir.write("payload/app-config.json", app_config);
}

RunResult auth(const TempDir& dir, const std::string& flag, std::vector<std::string> extra = {},
               const std::string& project = "shop") {
  std::vector<std::string> args = {"auth", flag, "--project", project, "--frontend-path", "fe"};
  args.insert(args.end(), extra.begin(), extra.end());
  return run_program(args, {.cwd = dir.path()});
}

RunResult remove_forced(const TempDir& dir) { return auth(dir, "--remove", {"--force"}); }

TEST(AuthRemove, ForceTakesOutWhatTheInstallPutIn) {
  TempDir dir;
  // An older marker in the middle of the members: the install replaces it where it stands.
  make_auth_project(dir, R"({"appConfig": {"appName": "Shop"}, "embeddedAuth": "old", "pages": [], )"
                         R"("navigation": {"items": []}})");
  dir.write("fe/shop/sub/nested.html", "<head>\n    <script src=\"js/kvq_auth.js\"></script>\n</head>");
  const auto before = file_tree(dir.path() / "fe/shop");
  ASSERT_EQ(auth(dir, "--create").exit_code, 0);
  ASSERT_EQ(count_of(test_support::read_file(dir.path() / "fe/shop/sidebar.html"), "js/kvq_auth.js"), 1u);

  RunResult r = remove_forced(dir);
  EXPECT_EQ(r.exit_code, 0) << r.err;
  EXPECT_EQ(r.err, "");
  EXPECT_EQ(r.out,
            "╭── Mivora Dedadiza Auth ─────────────────────────────────╮\n"
            "│ Auth artifacts removed                                  │\n"
            "│ Project       : shop                                    │\n"
            "│ Target dir    : fe/shop                                 │\n"
            "│ Removed files : login.html, signup.html, js/kvq_auth.js │\n"
            "│ Unguarded     : index.html, orders.html, sidebar.html   │\n"
            "│ Marker        : removed (payload/app-config.json)       │\n"
            "╰─────────────────────────────────────────────────────────╯\n");
  // Every page as before the install, the overlay's files gone, sub-folders not entered.
  EXPECT_EQ(file_tree(dir.path() / "fe/shop"), before);
  // The marker's place goes to the last member; two-space layout, no final line end.
  EXPECT_EQ(test_support::read_file(dir.path() / "payload/app-config.json"),
            "{\n  \"appConfig\": {\n    \"appName\": \"Shop\"\n  },\n  \"navigation\": {\n    \"items\": []\n  },\n"
            "  \"pages\": []\n}");
}

// Other files named login.html or signup.html, which an install without --overwrite skipped,
// are not the overlay's: they stay, with a warning, and are not listed as removed.
TEST(AuthRemove, OwnPagesOfTheOverlaysNamesSurvive) {
  struct Case {
    const char* file;
    const char* text;
    const char* removed;
  };
  const Case cases[] = {
      {"login.html", "<html><head><script src=\"js/auth.js\"></script></head><body>plugin login</body></html>",
       "signup.html, js/kvq_auth.js"},
      {"signup.html", "<html><body>my own signup</body></html>", "login.html, js/kvq_auth.js"},
  };
  for (const Case& c : cases) {
    TempDir dir;
    make_auth_project(dir);
    dir.write(std::string("fe/shop/") + c.file, c.text);
    ASSERT_EQ(auth(dir, "--create").exit_code, 0) << c.file;

    RunResult r = remove_forced(dir);
    EXPECT_EQ(r.exit_code, 0) << r.err;
    EXPECT_EQ(r.err, std::string("WARNING: '") + c.file + "' was not written by the login overlay; left in place.\n");
    EXPECT_EQ(box_row(r.out, "Removed files"), c.removed) << c.file;
    EXPECT_EQ(box_row(r.out, "Unguarded"), "index.html, orders.html, sidebar.html") << c.file;
    EXPECT_EQ(test_support::read_file(dir.path() / "fe/shop" / c.file), c.text);
  }
}

TEST(AuthRemove, NothingInstalledChangesNothing) {
  TempDir dir;
  make_auth_project(dir);
  // The login page of a vanilla-js-auth payload with `auth`: the plugin's, not the overlay's.
  dir.write("fe/shop/login.html", "<html><head><script src=\"js/auth.js\"></script></head></html>");
  const auto before = file_tree(dir.path());
  for (const char* project : {"shop", "nope"}) {
    for (std::vector<std::string> extra : {std::vector<std::string>{}, {"--force"}}) {
      RunResult r = auth(dir, "--remove", extra, project);
      EXPECT_EQ(r.exit_code, 0) << project << r.err;
      EXPECT_EQ(r.out,
                std::string("Embedded auth is not installed for project '") + project + "'; nothing to remove.\n");
      EXPECT_EQ(r.err, "");
    }
  }
  EXPECT_EQ(file_tree(dir.path()), before);
}

// Without --force and without a terminal to ask on, nothing is touched. The marker is found
// through app-config.json places that every project under the frontend folder shares, so
// once `shop` is installed, `nope` counts as installed too.
TEST(AuthRemove, RefusesWithoutConfirmation) {
  TempDir dir;
  make_auth_project(dir);
  ASSERT_EQ(auth(dir, "--remove", {}, "nope").exit_code, 0);
  ASSERT_EQ(auth(dir, "--create").exit_code, 0);
  const auto installed = file_tree(dir.path());
  for (const char* project : {"shop", "nope"}) {
    RunResult r = auth(dir, "--remove", {}, project);
    EXPECT_EQ(r.exit_code, 1) << project;
    EXPECT_EQ(r.out, "") << project;
    EXPECT_EQ(r.err, "ERROR: Refusing to remove without confirmation; re-run with --force.\n") << project;
  }
  EXPECT_EQ(file_tree(dir.path()), installed);

  RunResult nope = auth(dir, "--remove", {"--force"}, "nope");
  EXPECT_EQ(nope.exit_code, 0) << nope.err;
  EXPECT_EQ(box_row(nope.out, "Removed files"), "(none)");
  EXPECT_EQ(box_row(nope.out, "Marker"), "removed (payload/app-config.json)");
}

// Any one trace of the overlay makes it count as installed.
TEST(AuthRemove, OneTraceIsEnough) {
  struct Case {
    const char* name;
    const char* file;
    const char* text;
    const char* removed;
    const char* unguarded;
    const char* marker;
  };
  const Case cases[] = {
      {"the marker alone", "payload/app-config.json", R"({"embeddedAuth": false, "pages": []})", "(none)", "(none)",
       "removed (payload/app-config.json)"},
      {"a guarded page", "fe/shop/orders.html", "<head><script src=\"js/kvq_auth.js\"></script>\n</head>", "(none)",
       "orders.html", "none"},
      {"the guard script", "fe/shop/js/kvq_auth.js", "guard();", "js/kvq_auth.js", "(none)", "none"},
  };
  for (const Case& c : cases) {
    TempDir dir;
    dir.write(c.file, c.text);
    RunResult r = remove_forced(dir);
    EXPECT_EQ(r.exit_code, 0) << c.name << r.err;
    EXPECT_EQ(box_row(r.out, "Removed files"), c.removed) << c.name;
    EXPECT_EQ(box_row(r.out, "Unguarded"), c.unguarded) << c.name;
    EXPECT_EQ(box_row(r.out, "Marker"), c.marker) << c.name;
  }
}

// An app-config.json that cannot be taken apart is never rewritten; one that cannot be read
// stops the run before anything is changed.
TEST(AuthRemove, AppConfigThatCannotBeRewritten) {
  struct Case {
    const char* name;
    std::string text;
    int exit_code;
    std::string err;
  };
  const Case cases[] = {
      {"not JSON", "{\"embeddedAuth\": ", 0,
       "WARNING: 'payload/app-config.json' is not valid JSON (EOF while parsing a value at line 1 column 17); "
       "marker removal skipped.\n"},
      {"an array", "[{\"embeddedAuth\": {}}]", 0, ""},
      {"no marker", "{\"pages\": [],\n\"x\": 1}", 0, ""},
      {"not UTF-8", "{\"embeddedAuth\": \"\xff\"}", 1,
       "ERROR: failed to read 'payload/app-config.json': stream did not contain valid UTF-8\n"},
  };
  for (const Case& c : cases) {
    TempDir dir;
    make_auth_project(dir);
    ASSERT_EQ(auth(dir, "--create").exit_code, 0);
    dir.write("payload/app-config.json", c.text);
    RunResult r = remove_forced(dir);
    EXPECT_EQ(r.exit_code, c.exit_code) << c.name;
    EXPECT_EQ(r.err, c.err) << c.name;
    EXPECT_EQ(box_row(r.out, "Marker"), c.exit_code == 0 ? "none" : "") << c.name;
    EXPECT_EQ(test_support::read_file(dir.path() / "payload/app-config.json"), c.text) << c.name;
    EXPECT_EQ(fs::exists(dir.path() / "fe/shop/login.html"), c.exit_code != 0) << c.name;
    EXPECT_EQ(test_support::read_file(dir.path() / "fe/shop/orders.html") == PAGE, c.exit_code == 0) << c.name;
  }
}

// Something that is no file to read (a FIFO, a link to a device, a folder) where the install
// puts the marker, because no app-config.json place holds a regular file, cannot be told
// marked or not: the removal refuses it as the install does, forced or not, before it asks or
// changes anything, and without waiting on it. The same things at a place passed over for a
// regular file are no concern.
TEST(AuthRemove, RefusesAnAppConfigThatIsNoFile) {
  struct Case {
    const char* name;
    const char* marked;   // where the install put the marker
    const char* special;  // made something special after the install
    std::function<void(const fs::path&)> make_special;
    std::string err;  // "" when the removal goes ahead
  };
  const auto fifo = [](const fs::path& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0600), 0); };
  const std::string at = "ERROR: I/O error at 'payload/app-config.json': ";
  const Case cases[] = {
      {"a FIFO", "payload/app-config.json", "payload/app-config.json", fifo,
       at + "is not a regular file; refusing to replace it\n"},
      {"a link to /dev/zero", "payload/app-config.json", "payload/app-config.json",
       [](const fs::path& p) { fs::create_symlink("/dev/zero", p); },
       at + "is a symbolic link; refusing to write through it\n"},
      {"a folder", "payload/app-config.json", "payload/app-config.json",
       [](const fs::path& p) { fs::create_directory(p); }, at + "Is a directory\n"},
      {"a FIFO before the regular file", "fe/payload/app-config.json", "payload/app-config.json", fifo, ""},
      {"a folder after the regular file", "payload/app-config.json", "fe/shop/payload/app-config.json",
       [](const fs::path& p) { fs::create_directories(p); }, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    make_auth_project(dir);
    if (std::string(c.marked) != "payload/app-config.json") {
      fs::create_directories((dir.path() / c.marked).parent_path());
      fs::rename(dir.path() / "payload/app-config.json", dir.path() / c.marked);
    }
    ASSERT_EQ(auth(dir, "--create").exit_code, 0);
    ASSERT_TRUE(contains(test_support::read_file(dir.path() / c.marked), "embeddedAuth"));
    fs::create_directories((dir.path() / c.special).parent_path());
    fs::remove(dir.path() / c.special);
    c.make_special(dir.path() / c.special);
    const auto before = entry_tree(dir.path());

    if (c.err.empty()) {
      RunResult r = run_bounded({"auth", "--remove", "--force", "--project", "shop", "--frontend-path", "fe"},
                                {.cwd = dir.path()});
      EXPECT_EQ(r.exit_code, 0) << r.err;
      EXPECT_EQ(r.err, "");
      EXPECT_EQ(box_row(r.out, "Marker"), std::string("removed (") + c.marked + ")");
      EXPECT_FALSE(fs::exists(dir.path() / "fe/shop/js/kvq_auth.js"));
      EXPECT_EQ(entry_tree(dir.path())[c.special], before.at(c.special));
      continue;
    }
    for (std::vector<std::string> extra : {std::vector<std::string>{"--force"}, {}}) {
      std::vector<std::string> args = {"auth", "--remove", "--project", "shop", "--frontend-path", "fe"};
      args.insert(args.end(), extra.begin(), extra.end());
      RunResult r = run_bounded(args, {.cwd = dir.path()});
      EXPECT_EQ(r.exit_code, 1) << extra.size();
      EXPECT_EQ(r.out, "") << extra.size();
      EXPECT_EQ(r.err, c.err) << extra.size();
      EXPECT_EQ(entry_tree(dir.path()), before) << extra.size();
    }
    // On a terminal, too, the refusal comes before the plan and the question.
    PtySession session({"auth", "--remove", "--project", "shop", "--frontend-path", "fe"}, {.cwd = dir.path()});
    ASSERT_TRUE(session.wait_for(c.err.substr(0, c.err.size() - 1), std::chrono::seconds(10))) << session.transcript();
    EXPECT_EQ(session.finish().exit_code, 1);
    EXPECT_FALSE(contains(session.transcript(), "Proceed?"));
    EXPECT_FALSE(contains(session.transcript(), "Auth Removal Summary"));
    EXPECT_EQ(entry_tree(dir.path()), before);
  }
}

// A page of the overlay's names that cannot be read to tell whose it is stops the removal,
// forced or not, with the ERROR of an unreadable page, before it asks and with nothing
// changed: taken for someone else's page, it would leave the overlay half removed. strace
// fails the second open of the page (the first is the look for guarded pages) as a failing
// disk would.
TEST(AuthRemove, AnOverlayPageThatCannotBeReadStopsIt) {
  const fs::path strace = usable_strace();
  if (strace.empty()) GTEST_SKIP() << "strace is not installed or may not trace here";
  for (const std::string page : {"login.html", "signup.html"}) {
    for (const char* force : {"--force", ""}) {
      SCOPED_TRACE(page + " " + force);
      TempDir dir;
      make_auth_project(dir);
      ASSERT_EQ(auth(dir, "--create").exit_code, 0);
      const auto installed = entry_tree(dir.path());
      // Only the opens of the page are traced, and the second of them fails.
      std::vector<std::string> args = {"-qq", "-f", "-o", "/dev/null", "-P", "fe/shop/" + page, "-e", "trace=openat"};
      args.insert(args.end(), {"-e", "inject=openat:error=EIO:when=2", MD_BINARY});
      args.insert(args.end(), {"auth", "--remove", "--project", "shop", "--frontend-path", "fe"});
      if (*force != '\0') args.emplace_back(force);
      RunResult r =
          run_program(args, {.cwd = dir.path(), .env = {{"ASAN_OPTIONS", untraced_leaks()}}, .binary = strace});
      EXPECT_EQ(r.exit_code, 1);
      EXPECT_EQ(r.out, "");
      EXPECT_EQ(without_strace_notes(r.err, strace), "ERROR: failed to read '" + page + "': Input/output error\n");
      EXPECT_EQ(entry_tree(dir.path()), installed);
    }
  }
}

// On a terminal the plan comes first, then one key answers: n or Enter keep everything,
// y removes. Other keys are ignored.
TEST(AuthRemove, AsksOnATerminal) {
  struct Case {
    const char* keys;
    bool removes;
  };
  const Case cases[] = {{"n", false}, {"x\r", false}, {"Y", true}};
  for (const Case& c : cases) {
    TempDir dir;
    make_auth_project(dir);
    ASSERT_EQ(auth(dir, "--create").exit_code, 0);
    const auto installed = file_tree(dir.path());

    PtySession session({"auth", "--remove", "--project", "shop", "--frontend-path", "fe"}, {.cwd = dir.path()});
    // The overlay's own pages are guarded as well, so they are listed under both.
    for (const char* line : {"Auth Removal Summary", "│ Project        : shop ", "│ Target dir     : fe/shop ",
                             "│ Will remove    : login.html, signup.html, js/kvq_auth.js ",
                             "│ Will unguard   : index.html, login.html, orders.html, sidebar.html, signup.html ",
                             "│ Marker         : will be removed (key 'embeddedAuth') ", "? Proceed? (y/N)"}) {
      ASSERT_TRUE(session.wait_for(line)) << line << "\n" << session.transcript();
    }
    session.send(c.keys);
    if (c.removes) {
      EXPECT_TRUE(session.wait_for("│ Removed files : login.html, signup.html, js/kvq_auth.js "))
          << session.transcript();
      EXPECT_TRUE(session.wait_for("│ Unguarded     : index.html, orders.html, sidebar.html ")) << session.transcript();
    } else {
      EXPECT_TRUE(session.wait_for("Removal cancelled; no files were changed.")) << session.transcript();
    }
    PtyExit exit = session.finish();
    EXPECT_EQ(exit.exit_code, 0) << c.keys;
    EXPECT_TRUE(exit.echo_restored) << c.keys;
    EXPECT_EQ(file_tree(dir.path()) == installed, !c.removes) << c.keys;
  }
}

TEST(AuthRemove, ThePlanBoxIsYellow) {
  TempDir dir;
  dir.write("fe/shop/js/kvq_auth.js", "guard();");
  PtySession session({"auth", "--remove", "--project", "shop", "--frontend-path", "fe"},
                     {.cwd = dir.path(), .env = {{"CLICOLOR_FORCE", "1"}}});
  ASSERT_TRUE(session.wait_for("\x1b[33m╭── Auth Removal Summary")) << session.transcript();
  ASSERT_TRUE(session.wait_for("Proceed?")) << session.transcript();
  session.send("n");
  EXPECT_TRUE(session.wait_for("\x1b[38;5;11mRemoval cancelled; no files were changed.\x1b[0m"))
      << session.transcript();
  EXPECT_EQ(session.finish().exit_code, 0);
}

// Standard input is a terminal but standard error, where the question is drawn, is not.
TEST(AuthRemove, AQuestionThatCannotBeDrawnIsAnError) {
  TempDir dir;
  dir.write("fe/shop/js/kvq_auth.js", "guard();");
  PtySession session(
      {"-c", std::string("exec '") + MD_BINARY + "' auth --remove --project shop --frontend-path fe 2>err.txt"},
      {.cwd = dir.path(), .binary = "/bin/sh"});
  EXPECT_EQ(session.finish().exit_code, 1);
  EXPECT_EQ(test_support::read_file(dir.path() / "err.txt"),
            "ERROR: failed to read confirmation prompt: not a terminal\n");
  EXPECT_TRUE(fs::exists(dir.path() / "fe/shop/js/kvq_auth.js"));
}

// --force asks nothing, even on a terminal.
TEST(AuthRemove, ForceOnATerminalAsksNothing) {
  TempDir dir;
  dir.write("fe/shop/js/kvq_auth.js", "guard();");
  PtySession session({"auth", "--remove", "--project", "shop", "--frontend-path", "fe", "--force"},
                     {.cwd = dir.path()});
  EXPECT_TRUE(session.wait_for("Auth artifacts removed")) << session.transcript();
  EXPECT_EQ(session.finish().exit_code, 0);
  EXPECT_FALSE(contains(session.transcript(), "Auth Removal Summary"));
  EXPECT_FALSE(contains(session.transcript(), "Proceed?"));
  EXPECT_FALSE(fs::exists(dir.path() / "fe/shop/js/kvq_auth.js"));
}

}  // namespace
}  // namespace mivora::test_support
