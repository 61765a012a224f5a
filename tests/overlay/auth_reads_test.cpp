// What `auth --create` and `auth --remove` read, and when. A file whose status or text cannot
// be read (a failing disk, a missing permission) stops the run with an error naming it before
// anything changes: it is never taken for absent, for someone else's page or for an unmarked
// app-config.json. And what decides an install is read under its locks.

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <system_error>

#include "../support/at_first_lock.h"
#include "../support/current_folder.h"
#include "../support/failing_look.h"
#include "../support/files.h"
#include "output/change_faults.h"
#include "overlay/auth_install.h"
#include "overlay/auth_remove.h"

namespace mivora::overlay {
namespace {

namespace fs = std::filesystem;
using test_support::AtFirstLock;
using test_support::entry_tree;
using test_support::FailingLook;
using test_support::read_file;
using test_support::TempDir;

const std::string PAGE = "<html>\n<head>\n  <title>x</title>\n</head>\n<body></body>\n</html>\n";
const std::string APP_CONFIG = R"({"appConfig": {"apiBaseUrl": "http://x/api"}, "pages": []})";

void make_project(const TempDir& dir) {
  for (const char* page : {"index.html", "orders.html"}) dir.write(std::string("fe/shop/") + page, PAGE);
  dir.write("fe/shop/css/global-list.css", "/* list */");
  dir.write("fe/payload/app-config.json", APP_CONFIG);
  dir.write("config/db-connection.env", "GOOGLE_CLIENT_ID=client-7.apps.example\n");
}

Expected<Unit, std::string> create() {
  return install_auth_overlay({.frontend_path = "fe", .api_base_url = std::nullopt, .overwrite = false}, "shop");
}

// How a removal is let go ahead: forced, or asked and answered yes.
enum class Consent { Forced, AskedYes };

Expected<Unit, std::string> remove(Consent consent, int& questions) {
  const RemovalQuestion question{.can_ask = [] { return true; },
                                 .ask = [&questions](std::string_view) -> Expected<bool, std::string> {
                                   ++questions;
                                   return true;
                                 }};
  auto removed = remove_auth_overlay({.frontend_path = "fe", .force = consent == Consent::Forced}, "shop", question);
  if (!removed) return unexpected(std::move(removed).error());
  return Unit{};
}

const std::error_code EIO_ERROR = std::make_error_code(std::errc::io_error);
const std::error_code EACCES_ERROR = std::make_error_code(std::errc::permission_denied);

struct LookCase {
  FileLook look;
  const char* file;  // the file whose looks fail, as its path ends
  std::error_code error;
  std::string message;  // the run's error, every time
};

std::string look_name(FileLook look) { return look == FileLook::Status ? "status" : "read"; }

// Fails the run at its first look of the case's kind at the file, then its second, and so
// on, until a run takes no more looks than that: then it has succeeded. Every failed run
// must end with the case's message and leave the project as it found it. `after_failure`
// checks more of each failed run (n counts from 0).
void fail_at_each_look(const TempDir& dir, const LookCase& c, const std::function<Expected<Unit, std::string>()>& run,
                       const std::function<void(int n)>& after_failure = {}) {
  const auto before = entry_tree(dir.path());
  for (int n = 0;; ++n) {
    SCOPED_TRACE(look_name(c.look) + " " + std::to_string(n) + " of " + c.file);
    FailingLook fault(c.look, c.file, n, c.error);
    auto outcome = run();
    if (!fault.fired()) {
      EXPECT_GT(n, 0) << "the file was never looked at";
      EXPECT_TRUE(outcome) << outcome.error();
      return;
    }
    if (outcome) {
      ADD_FAILURE() << "the run succeeded although a look failed";
      return;
    }
    EXPECT_EQ(outcome.error(), c.message);
    if (after_failure) after_failure(n);
    if (entry_tree(dir.path()) != before) {
      ADD_FAILURE() << "the project changed";
      return;
    }
  }
}

TEST(AuthReads, RemovalStopsAtAFileItCannotLookAt) {
  const std::string eio = "Input/output error";
  const LookCase cases[] = {
      // The overlay's own pages are told from someone else's by their text.
      {FileLook::Read, "login.html", EIO_ERROR, "failed to read 'login.html': " + eio},
      {FileLook::Status, "login.html", EIO_ERROR, "failed to read 'login.html': " + eio},
      {FileLook::Read, "signup.html", EACCES_ERROR, "failed to read 'signup.html': Permission denied"},
      {FileLook::Status, "signup.html", EIO_ERROR, "failed to read 'signup.html': " + eio},
      {FileLook::Status, "js/kvq_auth.js", EIO_ERROR, "failed to read 'js/kvq_auth.js': " + eio},
      {FileLook::Read, "index.html", EIO_ERROR, "failed to read 'index.html': " + eio},
      {FileLook::Status, "index.html", EACCES_ERROR, "failed to read 'index.html': Permission denied"},
      {FileLook::Read, "fe/payload/app-config.json", EIO_ERROR, "failed to read 'fe/payload/app-config.json': " + eio},
      {FileLook::Status, "fe/payload/app-config.json", EIO_ERROR, "I/O error at 'fe/payload/app-config.json': " + eio},
  };
  for (Consent consent : {Consent::Forced, Consent::AskedYes}) {
    for (const LookCase& c : cases) {
      SCOPED_TRACE(consent == Consent::Forced ? "forced" : "asked");
      TempDir dir;
      test_support::CurrentFolder in_dir(dir.path());
      make_project(dir);
      ASSERT_TRUE(create());
      int questions = 0;
      fail_at_each_look(
          dir, c, [&] { return remove(consent, questions); },
          [&](int n) {
            // Each of these files is looked at before the question, which is not asked then.
            if (n == 0) {
              EXPECT_EQ(questions, 0);
            }
            questions = 0;
          });
      EXPECT_FALSE(fs::exists(dir.path() / "fe/shop/login.html"));
      EXPECT_EQ(read_file(dir.path() / "fe/shop/index.html"), PAGE);
      EXPECT_EQ(read_file(dir.path() / "fe/payload/app-config.json").find("embeddedAuth"), std::string::npos);
    }
  }
}

TEST(AuthReads, InstallStopsAtAFileItCannotLookAt) {
  const std::string eio = "Input/output error";
  const LookCase cases[] = {
      {FileLook::Read, "fe/payload/app-config.json", EIO_ERROR, "failed to read 'fe/payload/app-config.json': " + eio},
      {FileLook::Status, "fe/payload/app-config.json", EACCES_ERROR,
       "I/O error at 'fe/payload/app-config.json': Permission denied"},
      {FileLook::Status, "fe/shop", EIO_ERROR, "I/O error at 'fe/shop': " + eio},
      {FileLook::Read, "orders.html", EIO_ERROR, "failed to read 'orders.html': " + eio},
      {FileLook::Status, "orders.html", EIO_ERROR, "failed to read 'orders.html': " + eio},
      // Each of these decides what is installed: a plugin's own login, the theme, the sheet.
      {FileLook::Status, "fe/shop/js/auth.js", EIO_ERROR, "I/O error at 'fe/shop/js/auth.js': " + eio},
      {FileLook::Status, "fe/shop/assets/css/style.bundle.css", EIO_ERROR,
       "I/O error at 'fe/shop/assets/css/style.bundle.css': " + eio},
      {FileLook::Status, "fe/shop/assets/css/global-list.css", EIO_ERROR,
       "I/O error at 'fe/shop/assets/css/global-list.css': " + eio},
      {FileLook::Read, "config/db-connection.env", EACCES_ERROR,
       "failed to read 'config/db-connection.env': Permission denied"},
  };
  for (const LookCase& c : cases) {
    TempDir dir;
    test_support::CurrentFolder in_dir(dir.path());
    make_project(dir);
    fail_at_each_look(dir, c, [] { return create(); });
    EXPECT_TRUE(fs::is_regular_file(dir.path() / "fe/shop/login.html"));
    EXPECT_NE(read_file(dir.path() / "fe/payload/app-config.json").find("embeddedAuth"), std::string::npos);
  }
}

// What decides an install, the plugin's own login above all, is read under the locks: a
// change another run makes to app-config.json just before the locks are held is what the
// install goes by, either way.
TEST(AuthReads, ThePluginLoginIsDecidedUnderTheLocks) {
  struct Case {
    const char* name;
    std::string before;  // app-config.json when the run starts
    std::string locked;  // and once it takes its first lock
    bool installs;
  };
  const std::string with_auth = R"({"auth": {"loginUrl": "login.html"}, "pages": []})";
  const Case cases[] = {
      {"auth added just before the locks", APP_CONFIG, with_auth, false},
      {"auth dropped just before the locks", with_auth, APP_CONFIG, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    test_support::CurrentFolder in_dir(dir.path());
    make_project(dir);
    dir.write("fe/payload/app-config.json", c.before);
    AtFirstLock at_lock([&] { dir.write("fe/payload/app-config.json", c.locked); });
    auto installed = create();
    ASSERT_TRUE(at_lock.done());
    EXPECT_EQ(bool(installed), c.installs);
    EXPECT_EQ(fs::exists(dir.path() / "fe/shop/login.html"), c.installs);
    EXPECT_EQ(read_file(dir.path() / "fe/shop/index.html") == PAGE, !c.installs);
    if (c.installs) continue;
    EXPECT_EQ(installed.error(),
              "project 'shop' already signs in through the plugin's own login (fe/payload/app-config.json has a "
              "top-level 'auth'); the login overlay is not installed, as the two login pages would send visitors back "
              "and forth between them");
    EXPECT_EQ(read_file(dir.path() / "fe/payload/app-config.json"), c.locked);
  }
}

}  // namespace
}  // namespace mivora::overlay
