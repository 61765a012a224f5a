// `auth --create` end to end: what it writes into a project, what it reports, and how it
// treats the project's app-config.json.

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "../support/box_rows.h"
#include "../support/guard_line.h"
#include "../support/node_check.h"
#include "../support/run_program.h"
#include "../support/text.h"

namespace mivora::test_support {
namespace {

namespace fs = std::filesystem;
using test_support::box_row;
using test_support::contains;
using test_support::count_of;
using test_support::entry_tree;
using test_support::GUARD_LINE;

// Runs the built program end to end for `auth --create` and checks what it writes into a project,
// what it reports, and how it treats app-config.json. Each test makes a fresh TempDir, plants
// files in it, runs the program there through run_program, then checks the exit code, standard
// error, the summary box on standard output and the files left behind. This helper fixes the
// shared arguments (project shop, frontend path fe, so the overlay lands in fe/shop) and appends
// any extra flags after them. Snapshots taken with entry_tree or file_tree before a run show that
// a refused or failed run changed nothing, and tests that execute generated JavaScript first call
// SKIP_WITHOUT_NODE.
RunResult create(const TempDir& dir, std::vector<std::string> extra = {}) {
  std::vector<std::string> args = {"auth", "--create", "--project", "shop", "--frontend-path", "fe"};
  args.insert(args.end(), extra.begin(), extra.end());
  return run_program(args, {.cwd = dir.path()});
}

// Nothing exists in the working folder yet: the run still succeeds, creates fe/shop for the
// overlay, and creates the marker file even though no app-config.json was there to update.
TEST(AuthCreate, IntoAFolderThatDoesNotExistYet) {
  TempDir dir;
  // The padded name shows trimming: the Project row and the folder both read "shop", not "  shop
  // ".
  RunResult r =
      run_program({"auth", "--create", "--project", "  shop  ", "--frontend-path", "fe"}, {.cwd = dir.path()});
  EXPECT_EQ(r.exit_code, 0) << r.err;
  // Both warnings go to standard error while the exit code stays 0, because a missing target only
  // postpones guard injection.
  EXPECT_EQ(r.err,
            "WARNING: target dir does not exist yet: fe/shop. Guard injection is skipped until `generate` is run.\n"
            "WARNING: no app HTML pages (other than login.html/signup.html) found in 'fe/shop' to inject the guard "
            "into. The guard is injected automatically when `generate` creates new pages.\n");
  // The box is compared whole here, so a change to its width, labels or row order breaks this
  // test; the other tests read a single row's value with box_row.
  EXPECT_EQ(r.out,
            "╭── Mivora Dedadiza Auth ──────────────────────────────────────────────────────╮\n"
            "│ Auth artifacts installed                                                     │\n"
            "│ Project        : shop                                                        │\n"
            "│ Target dir     : fe/shop                                                     │\n"
            "│ Theme          : basic (design-system)                                       │\n"
            "│ API base URL   : http://127.0.0.1:3000/api/shop                              │\n"
            "│ Google Sign-In : disabled (set GOOGLE_CLIENT_ID in config/db-connection.env) │\n"
            "│ Written        : login.html, signup.html, js/kvq_auth.js                     │\n"
            "│ Skipped        : (none)                                                      │\n"
            "│ Archived       : (none)                                                      │\n"
            "│ Guard injected : (skipped)                                                   │\n"
            "│ Guard present  : (skipped)                                                   │\n"
            "│ Marker         : payload/app-config.json                                     │\n"
            "╰──────────────────────────────────────────────────────────────────────────────╯\n");
  // The overlay files exist although fe/shop was missing before the run, so the run creates the
  // target folder itself.
  for (const char* file : {"fe/shop/login.html", "fe/shop/signup.html", "fe/shop/js/kvq_auth.js"}) {
    EXPECT_TRUE(fs::is_regular_file(dir.path() / file)) << file;
  }
  // With no app-config.json present, the marker file holds only embeddedAuth, with the default URL
  // built from the project name, and has no newline after the closing brace.
  EXPECT_EQ(
      read_file(dir.path() / "payload/app-config.json"),
      "{\n  \"embeddedAuth\": {\n    \"enabled\": true,\n    \"apiBaseUrl\": \"http://127.0.0.1:3000/api/shop\",\n"
      "    \"prefix\": \"kvq_auth\"\n  }\n}");
}

// Repeated installs never lose a file: a plain rerun skips what is there, and each --overwrite run
// first moves the current files to an archive copy.
TEST(AuthCreate, RerunsSkipOrArchiveTheOverlayFiles) {
  TempDir dir;
  ASSERT_EQ(create(dir).exit_code, 0);
  // The first install's login.html is kept so the archive copies can be compared with it.
  const std::string installed = read_file(dir.path() / "fe/shop/login.html");

  // Without --overwrite, every overlay file already present is reported as Skipped and nothing is
  // written.
  RunResult again = create(dir);
  EXPECT_EQ(again.exit_code, 0) << again.err;
  EXPECT_EQ(box_row(again.out, "Written"), "(none)");
  EXPECT_EQ(box_row(again.out, "Skipped"), "login.html, signup.html, js/kvq_auth.js");
  EXPECT_EQ(box_row(again.out, "Archived"), "(none)");

  // Each --overwrite run archives under the next free three-digit suffix: the first gets
  // .archive.000, the second .archive.001, and the older archive stays.
  for (const char* n : {"000", "001"}) {
    RunResult overwrite = create(dir, {"--overwrite"});
    EXPECT_EQ(overwrite.exit_code, 0) << overwrite.err;
    EXPECT_EQ(box_row(overwrite.out, "Written"), "login.html, signup.html, js/kvq_auth.js");
    const std::string suffix = std::string(".archive.") + n;
    EXPECT_EQ(box_row(overwrite.out, "Archived"),
              "login.html" + suffix + ", signup.html" + suffix + ", js/kvq_auth.js" + suffix);
    // Each archive holds the content the run replaced; since every run writes the same overlay,
    // both archives equal the first install.
    EXPECT_EQ(read_file(dir.path() / ("fe/shop/login.html.archive." + std::string(n))), installed);
  }
}

// An existing app-config.json supplies the API base URL from appConfig.apiBaseUrl, and its old
// embeddedAuth member is replaced where it stands, between appConfig and pages.
TEST(AuthCreate, MarkerReplacesAnExistingMemberWhereItStands) {
  TempDir dir;
  dir.write("payload/app-config.json",
            R"({"appConfig": {"appName": "Shop", "apiBaseUrl": "http://api.test/v1"}, "embeddedAuth": "old",)"
            R"( "pages": []})");
  RunResult r = create(dir);
  EXPECT_EQ(r.exit_code, 0) << r.err;
  EXPECT_EQ(box_row(r.out, "API base URL"), "http://api.test/v1");
  // The rewritten file is re-indented with two spaces, and the members keep their order.
  EXPECT_EQ(read_file(dir.path() / "payload/app-config.json"),
            "{\n  \"appConfig\": {\n    \"appName\": \"Shop\",\n    \"apiBaseUrl\": \"http://api.test/v1\"\n  },\n"
            "  \"embeddedAuth\": {\n    \"enabled\": true,\n    \"apiBaseUrl\": \"http://api.test/v1\",\n"
            "    \"prefix\": \"kvq_auth\"\n  },\n  \"pages\": []\n}");
  // The same URL reaches the guard script as a string literal.
  EXPECT_TRUE(contains(read_file(dir.path() / "fe/shop/js/kvq_auth.js"), "var API_BASE_URL = \"http://api.test/v1\";"));

  // --api-base-url wins, even empty, and the marker records what was used.
  RunResult given = create(dir, {"--api-base-url", ""});
  // An empty --api-base-url is still a given value: the run succeeds and does not fall back to the
  // file.
  EXPECT_EQ(given.exit_code, 0) << given.err;
  // The match runs into the next line so that it pins the apiBaseUrl inside embeddedAuth, which is
  // written just before prefix.
  EXPECT_TRUE(contains(read_file(dir.path() / "payload/app-config.json"), "\"apiBaseUrl\": \"\",\n    \"prefix\""));
}

// Where app-config.json cannot be marked, its content is kept and the summary says so.
TEST(AuthCreate, UnusableAppConfigIsNeverLost) {
  const std::string not_json =
      "WARNING: 'payload/app-config.json' is not valid JSON (EOF while parsing a value at "
      "line 1 column 14); ";
  struct Case {
    const char* name;
    std::string text;
    std::vector<std::string> extra;
    std::string err;
  };
  // The file is parsed twice, once to find the URL and once to write the marker, so invalid JSON
  // gives the same warning twice with different endings.
  const Case cases[] = {
      {"not JSON",
       "{\"appConfig\": ",
       {},
       not_json + "apiBaseUrl falls back to the default value.\n" + not_json + "marker write skipped.\n"},
      // With the URL given, the file is not consulted for it: only the marker step warns.
      {"not JSON, URL given", "{\"appConfig\": ", {"--api-base-url", "http://x"}, not_json + "marker write skipped.\n"},
      {"an array",
       "[1]",
       {},
       "WARNING: 'payload/app-config.json' does not hold a JSON object; marker write skipped.\n"},
  };
  // Each case gets its own TempDir, so one case's marker or guarded page cannot leak into the
  // next.
  for (const Case& c : cases) {
    TempDir dir;
    dir.write("payload/app-config.json", c.text);
    // A guardable page shows that a skipped marker does not stop guard injection.
    dir.write("fe/shop/index.html", "<head></head>");
    RunResult r = create(dir, c.extra);
    EXPECT_EQ(r.exit_code, 0) << c.name << r.err;
    EXPECT_EQ(r.err, c.err) << c.name;
    EXPECT_EQ(box_row(r.out, "Marker"), "(skipped)") << c.name;
    EXPECT_EQ(box_row(r.out, "Guard injected"), "index.html") << c.name;
    // The unusable file is left byte for byte as it was.
    EXPECT_EQ(read_file(dir.path() / "payload/app-config.json"), c.text) << c.name;
  }
}

// With no payload/app-config.json at the root, the one under fe/payload is read. Unlike invalid
// JSON, which only warns, a file that is not UTF-8 ends the run with exit 1 before any step
// writes.
TEST(AuthCreate, UnreadableAppConfigStopsBeforeAnythingIsWritten) {
  TempDir dir;
  dir.write("fe/payload/app-config.json", "{\"a\": \"\xff\"}");
  dir.write("fe/shop/index.html", "<head></head>");
  RunResult r = create(dir);
  EXPECT_EQ(r.exit_code, 1);
  EXPECT_EQ(r.out, "");
  // The message names the path relative to the working folder, as it was searched.
  EXPECT_EQ(r.err, "ERROR: failed to read 'fe/payload/app-config.json': stream did not contain valid UTF-8\n");
  // Neither the overlay nor the guard was written: index.html below is unchanged.
  EXPECT_FALSE(fs::exists(dir.path() / "fe/shop/login.html"));
  EXPECT_EQ(read_file(dir.path() / "fe/shop/index.html"), "<head></head>");
}

// Bytes that are not UTF-8 would end up in app-config.json, which no reader could take back.
TEST(AuthCreate, NamesThatAreNotUtf8AreRefused) {
  // The project name carries a byte that cannot start UTF-8, and the error echoes the name with
  // that byte turned into the replacement sequence lossy_utf8 produces.
  TempDir dir;
  RunResult project =
      run_program({"auth", "--create", "--project", "sh\xffop", "--frontend-path", "fe"}, {.cwd = dir.path()});
  EXPECT_EQ(project.exit_code, 1);
  EXPECT_EQ(project.err, "ERROR: --project 'sh\xEF\xBF\xBDop' is not valid UTF-8 text\n");
  // The URL is checked the same way with a valid project name.
  RunResult url = create(dir, {"--api-base-url", "http://x/\xff"});
  EXPECT_EQ(url.exit_code, 1);
  EXPECT_EQ(url.err, "ERROR: --api-base-url 'http://x/\xEF\xBF\xBD' is not valid UTF-8 text\n");
  // The folder is still empty after both runs, so validation happens before anything is created,
  // even fe.
  EXPECT_TRUE(fs::is_empty(dir.path()));
}

// Only .html pages directly in the target are guarded, with any case of the extension; .htm files
// and pages in subfolders are left alone.
TEST(AuthCreate, GuardsTheApplicationPagesDirectlyInTheTarget) {
  TempDir dir;
  const std::string page = "<html>\n<head>\n  <title>x</title>\n</head>\n<body></body>\n</html>\n";
  for (const char* name : {"index.html", "Orders.HTML", "Login.html", "login.html", "notes.htm", "sub/page.html"}) {
    dir.write(std::string("fe/shop/") + name, page);
  }
  // A page that already has the guard line is reported under Guard present and not injected again.
  dir.write("fe/shop/already.html", "<head>" + GUARD_LINE + "</head>");
  RunResult r = create(dir);
  EXPECT_EQ(r.exit_code, 0) << r.err;
  EXPECT_EQ(r.err, "");
  // Names are listed in byte order, so the capitalised Login.html and Orders.HTML come before
  // index.html. The exclusion matches the exact name login.html, so Login.html is guarded.
  EXPECT_EQ(box_row(r.out, "Guard injected"), "Login.html, Orders.HTML, index.html");
  EXPECT_EQ(box_row(r.out, "Guard present"), "already.html");
  // An existing login.html is the user's: skipped, and not guarded either.
  EXPECT_EQ(box_row(r.out, "Skipped"), "login.html");
  // The user's own login.html keeps its content and gets no guard, since guarding it would protect
  // the sign-in page itself.
  EXPECT_EQ(read_file(dir.path() / "fe/shop/login.html"), page);
  // The guard goes on its own line directly before </head>, after the existing head content.
  EXPECT_EQ(read_file(dir.path() / "fe/shop/index.html"),
            "<html>\n<head>\n  <title>x</title>\n" + GUARD_LINE + "</head>\n<body></body>\n</html>\n");
  for (const char* untouched : {"notes.htm", "sub/page.html"}) {
    EXPECT_EQ(read_file(dir.path() / "fe/shop" / untouched), page) << untouched;
  }

  // A second run finds every page guarded.
  RunResult again = create(dir);
  // On a second run nothing is injected; the pages injected the first time now count as already
  // guarded.
  EXPECT_EQ(box_row(again.out, "Guard injected"), "(none)");
  EXPECT_EQ(box_row(again.out, "Guard present"), "Login.html, Orders.HTML, already.html, index.html");
  // A single occurrence of the script path shows that the rerun did not inject a second guard.
  EXPECT_EQ(count_of(read_file(dir.path() / "fe/shop/index.html"), "js/kvq_auth.js"), 1u);
}

// A run that fails leaves the project exactly as it found it: no overlay file, no guarded
// page, no marker, no folder of its own. A run once the cause is gone succeeds.
TEST(AuthCreate, AFailedRunChangesNothing) {
  // plant creates the cause of the failure before the run; mend removes it so a second run can
  // succeed.
  struct Case {
    const char* name;
    std::function<void(const TempDir&)> plant;
    std::function<void(const TempDir&)> mend;
    std::string err;
  };
  // One failure comes from reading a page, the other from writing an overlay file, so a run that
  // stops at either point must leave the project as it found it.
  const Case cases[] = {
      {"a page that is not UTF-8", [](const TempDir& d) { d.write("fe/shop/bad.html", "\xff"); },
       [](const TempDir& d) { d.write("fe/shop/bad.html", "<head></head>"); },
       "ERROR: failed to read 'bad.html': stream did not contain valid UTF-8\n"},
      {"a folder where an overlay file goes",
       [](const TempDir& d) { fs::create_directories(d.path() / "fe/shop/signup.html"); },
       [](const TempDir& d) { fs::remove(d.path() / "fe/shop/signup.html"); },
       "ERROR: I/O error at 'fe/shop/signup.html': Is a directory\n"},
  };
  for (const Case& c : cases) {
    TempDir dir;
    // A guardable page and an app-config.json give the run something to guard and mark, so a
    // partial write would show in the tree.
    dir.write("fe/shop/a.html", "<head></head>");
    dir.write("fe/payload/app-config.json", "{\"appConfig\": {}}");
    c.plant(dir);
    // The tree is recorded before the run and compared after it, so leftover files or folders fail
    // the check.
    const auto before = entry_tree(dir.path());
    RunResult r = create(dir);
    EXPECT_EQ(r.exit_code, 1) << c.name;
    EXPECT_EQ(r.out, "") << c.name;
    EXPECT_EQ(r.err, c.err) << c.name;
    EXPECT_EQ(entry_tree(dir.path()), before) << c.name;

    // Once the cause is removed, the same command succeeds and guards a.html, which shows the
    // failure came only from the planted cause.
    c.mend(dir);
    RunResult again = create(dir);
    EXPECT_EQ(again.exit_code, 0) << c.name << again.err;
    EXPECT_TRUE(contains(read_file(dir.path() / "fe/shop/a.html"), GUARD_LINE)) << c.name;
  }
}

// The theme and stylesheet follow the files each plugin leaves in a project.
TEST(AuthCreate, ThemeAndStylesheetFromTheProjectFiles) {
  // The theme is picked from the stylesheet found in the target: style.bundle.css gives metronic,
  // and global-list.css in css/ or assets/css gives basic; the sign-in pages link the stylesheet
  // found, by its path.
  struct Case {
    const char* marker_file;
    const char* theme;
    const char* link;
  };
  const Case cases[] = {
      {"assets/css/style.bundle.css", "metronic (vanilla-js-auth)", "href=\"assets/css/style.bundle.css\""},
      {"css/global-list.css", "basic (design-system)", "href=\"css/global-list.css\""},
      {"assets/css/global-list.css", "basic (design-system)", "href=\"assets/css/global-list.css\""},
  };
  for (const Case& c : cases) {
    TempDir dir;
    dir.write(std::string("fe/shop/") + c.marker_file, "/* */");
    // sidebar.html is guarded as well: no page name other than the sign-in pages is excluded.
    for (const char* page : {"index.html", "orders.html", "sidebar.html"}) {
      dir.write(std::string("fe/shop/") + page, "<head></head>");
    }
    RunResult r = create(dir);
    EXPECT_EQ(r.exit_code, 0) << r.err;
    EXPECT_EQ(box_row(r.out, "Theme"), c.theme);
    EXPECT_EQ(box_row(r.out, "Guard injected"), "index.html, orders.html, sidebar.html");
    for (const char* page : {"login.html", "signup.html"}) {
      const std::string text = read_file(dir.path() / "fe/shop" / page);
      EXPECT_TRUE(contains(text, c.link)) << c.marker_file << " " << page;
      // The kt_body id appears in the sign-in pages only when the metronic theme is chosen.
      EXPECT_EQ(contains(text, "id=\"kt_body\""), std::string(c.theme).starts_with("metronic")) << page;
    }
  }
}

// GOOGLE_CLIENT_ID is read from config/db-connection.env: spaces around '=' and quotes around the
// value are accepted.
TEST(AuthCreate, GoogleSignInFromTheEnvFile) {
  struct Case {
    const char* name;
    const char* env;  // nullptr: no file
    bool enabled;
  };
  // The first line that assigns the key decides, even with an empty value, so the later 123 is
  // ignored; a line without '=' is not an assignment and is passed over.
  const Case cases[] = {
      {"quoted id", "GOOGLE_CLIENT_ID = \"123.apps.googleusercontent.com\"\n", true},
      {"first line empty", "GOOGLE_CLIENT_ID=\nGOOGLE_CLIENT_ID=123\n", false},
      {"line without =", "GOOGLE_CLIENT_ID\nGOOGLE_CLIENT_ID=123\n", true},
      {"no file", nullptr, false},
  };
  for (const Case& c : cases) {
    TempDir dir;
    // A null env leaves the file absent, which disables Google sign-in without a warning.
    if (c.env) dir.write("config/db-connection.env", c.env);
    RunResult r = create(dir);
    EXPECT_EQ(r.exit_code, 0) << r.err;
    EXPECT_EQ(box_row(r.out, "Google Sign-In"), c.enabled
                                                    ? "enabled (config/db-connection.env)"
                                                    : "disabled (set GOOGLE_CLIENT_ID in config/db-connection.env)")
        << c.name;
    const std::string login = read_file(dir.path() / "fe/shop/login.html");
    // The Google script, its onload element and its callback all appear in login.html exactly when
    // sign-in is enabled.
    for (const char* part : {"onGoogleCredential", "g_id_onload", "https://accounts.google.com/gsi/client"}) {
      EXPECT_EQ(contains(login, part), c.enabled) << c.name << ": " << part;
    }
    // The id is never shown in the summary; for each case with a file, its value contains 123.
    EXPECT_FALSE(contains(r.out, "123")) << "the client id itself is never printed";
  }
}

// The inline scripts of all four pages parse, with the Google parts switched on.
TEST(AuthCreate, PageScriptsParseInBothThemes) {
  // Node checks the syntax of the generated scripts; without Node the test is skipped, not failed.
  SKIP_WITHOUT_NODE();
  for (const char* theme_file : {"css/global-list.css", "assets/css/style.bundle.css"}) {
    TempDir dir;
    dir.write(std::string("fe/shop/") + theme_file, "/* */");
    // A client id turns the Google parts on, so their inline scripts are checked too.
    dir.write("config/db-connection.env", "GOOGLE_CLIENT_ID=123.apps.googleusercontent.com\n");
    ASSERT_EQ(create(dir).exit_code, 0);
    for (const char* page : {"login.html", "signup.html"}) {
      const std::string text = read_file(dir.path() / "fe/shop" / page);
      std::size_t scripts = 0;
      // Only bare "<script>" tags are found, so scripts loaded from a URL with attributes are not
      // checked; the search restarts one byte after each match.
      for (std::size_t at = text.find("<script>"); at != std::string::npos; at = text.find("<script>", at + 1)) {
        const std::size_t begin = at + std::string("<script>").size();
        EXPECT_TRUE(test_support::passes_node_check(text.substr(begin, text.find("</script>", begin) - begin)))
            << theme_file << " " << page;
        ++scripts;
      }
      // At least one inline script must be found, so an empty loop cannot pass the check.
      EXPECT_GE(scripts, 1u) << theme_file << " " << page;
    }
  }
}

// The folder uses the raw name, while the page text shows it HTML-escaped with its first letter in
// upper case.
TEST(AuthCreate, TextsReachThePagesEscaped) {
  TempDir dir;
  RunResult r = run_program({"auth", "--create", "--project", "r&d<x>", "--frontend-path", "fe"}, {.cwd = dir.path()});
  ASSERT_EQ(r.exit_code, 0) << r.err;
  for (const char* page : {"login.html", "signup.html"}) {
    const std::string text = read_file(dir.path() / "fe/r&d<x>" / page);
    EXPECT_TRUE(contains(text, "R&amp;d&lt;x&gt;")) << page;
    // The raw "d<x>" must not appear, so no unescaped copy of the name slips into the markup.
    EXPECT_FALSE(contains(text, "d<x>")) << page;
  }
}

// A project name with a quote and a URL with a backslash and "&" stay script literals: the
// guard script still parses, and it stores its keys under the exact project name.
TEST(AuthCreate, GuardScriptKeepsQuotesAndBackslashesAsData) {
  SKIP_WITHOUT_NODE();
  TempDir dir;
  // The URL holds a backslash, quotes, '&' and a closing script tag, each of which could break a
  // script literal.
  const std::string url = "http://h/a\\b?x=1&y='2'</script>";
  RunResult r =
      run_program({"auth", "--create", "--project", "o'brien", "--frontend-path", "fe", "--api-base-url", url},
                  {.cwd = dir.path()});
  ASSERT_EQ(r.exit_code, 0) << r.err;
  // The script sits in a folder whose name contains the quote.
  const std::string script = read_file(dir.path() / "fe/o'brien/js/kvq_auth.js");
  // The script must parse before it can be run.
  EXPECT_TRUE(test_support::passes_node_check(script));

  // Run it as a signed-in visitor on a guarded page, with just enough of a browser around it.
  const std::string harness =
      "const store = { \"o'brien_auth_token\": 't0' };\n"
      "global.window = { localStorage: { getItem: (k) => (k in store ? store[k] : null),"
      " setItem: (k, v) => { store[k] = String(v); }, removeItem: (k) => { delete store[k]; } },"
      " location: { pathname: '/orders.html', replace: (u) => { throw new Error('redirected to ' + u); } } };\n"
      "global.document = { readyState: 'loading', addEventListener: () => {} };\n" +
      script +
      "const Auth = window.Auth;\n"
      "Auth.setSession({ access_token: 'a1', refresh_token: 'r1', user: { full_name: 'Ann' } });\n"
      "console.log(JSON.stringify({ url: Auth.API_BASE_URL, keys: Object.keys(store).sort(),"
      " headers: Auth.authHeaders({ x: '1' }), user: Auth.getUser() }));\n";
  // The guard script runs in Node with the harness around it; a nonzero exit means it threw, for
  // instance on a redirect.
  const auto run = test_support::run_node(harness);
  ASSERT_EQ(run.exit_code, 0) << run.output;
  // The URL comes back unchanged (JSON doubles the backslash), every key starts with the exact
  // name o'brien, and authHeaders keeps the caller's header while adding the bearer token.
  EXPECT_EQ(run.output,
            "{\"url\":\"http://h/a\\\\b?x=1&y='2'</script>\",\"keys\":[\"o'brien_auth_refresh\",\"o'brien_auth_token\","
            "\"o'brien_auth_user\"],\"headers\":{\"x\":\"1\",\"Authorization\":\"Bearer a1\"},"
            "\"user\":{\"full_name\":\"Ann\"}}\n");
}

// A project that signs in through its plugin's own login page (js/auth.js and a login.html of
// its own) would, with the overlay as well, send visitors back and forth between the two
// login pages: the install is refused before anything is written, with or without --overwrite.
TEST(AuthCreate, RefusedWhereThePluginSignsInByItself) {
  // The expected error is built as refusal, then the evidence found, then why.
  const std::string refusal = "ERROR: project 'shop' already signs in through the plugin's own login (";
  const std::string why =
      "); the login overlay is not installed, as the two login pages would send visitors back and forth between "
      "them\n";
  // Only a top-level "auth" counts as the plugin's own sign-in.
  const std::string with_auth = R"({"appConfig": {"apiBaseUrl": "http://x"}, "auth": {"appCode": "SHOP"}})";
  struct Case {
    const char* name;
    std::vector<std::pair<std::string, std::string>> files;
    std::vector<std::string> extra;
    std::string evidence;  // "" when the install goes ahead
  };
  // Evidence is either a top-level auth in the app-config.json consulted, whether at the root or
  // under fe/shop/payload, or a js/auth.js in the target, and --overwrite does not override it.
  const Case cases[] = {
      {"auth in the app-config.json consulted",
       {{"payload/app-config.json", with_auth}},
       {},
       "payload/app-config.json has a top-level 'auth'"},
      {"the same with --overwrite",
       {{"payload/app-config.json", with_auth}, {"fe/shop/login.html", "the plugin's login"}},
       {"--overwrite"},
       "payload/app-config.json has a top-level 'auth'"},
      {"auth in the project's own app-config.json",
       {{"fe/shop/payload/app-config.json", with_auth}},
       {},
       "fe/shop/payload/app-config.json has a top-level 'auth'"},
      {"the plugin's session script without an app-config.json",
       {{"fe/shop/js/auth.js", "class AuthClient {}"}, {"fe/shop/index.html", "<head></head>"}},
       {"--overwrite"},
       "fe/shop/js/auth.js exists"},
      // Only the first app-config.json found is consulted, as for the API base URL.
      {"auth only in an app-config.json the install does not consult",
       {{"payload/app-config.json", "{}"}, {"fe/payload/app-config.json", with_auth}},
       {},
       ""},
      {"auth inside appConfig is no sign-in of the app",
       {{"payload/app-config.json", R"({"appConfig": {"auth": {}}})"}},
       {},
       ""},
      {"an auth.js outside js/", {{"fe/shop/auth.js", "x"}}, {}, ""},
  };
  // SCOPED_TRACE tags every failure with the case's name.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    for (const auto& [path, text] : c.files) dir.write(path, text);
    // The files are recorded before the run and compared after it, so a refusal must leave them
    // unchanged.
    const auto before = file_tree(dir.path());
    RunResult r = create(dir, c.extra);
    // Cases without evidence must install normally.
    if (c.evidence.empty()) {
      EXPECT_EQ(r.exit_code, 0) << r.err;
      EXPECT_EQ(box_row(r.out, "Written"), "login.html, signup.html, js/kvq_auth.js");
      // The refusal checks below do not apply to an install that went ahead.
      continue;
    }
    EXPECT_EQ(r.exit_code, 1);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, refusal + c.evidence + why);
    EXPECT_EQ(file_tree(dir.path()), before);
  }
}

// The bundled examples laid out as a user's project: the vanilla-js-auth one, whose payload
// has `auth`, is refused and left byte for byte; the vanilla-js-basic one takes the overlay.
TEST(AuthCreate, BundledExamples) {
  // The examples folder is found relative to the test data folder.
  const std::filesystem::path examples = std::filesystem::path(MD_TEST_DATA_DIR) / "../../examples";
  struct Case {
    const char* example;
    int exit_code;
  };
  // app.json has a top-level auth and must be refused; basic/app.json must take the overlay.
  for (const Case& c : {Case{"app.json", 1}, Case{"basic/app.json", 0}}) {
    SCOPED_TRACE(c.example);
    TempDir dir;
    dir.write("payload/app-config.json", read_file(examples / c.example));
    // generate lays out the project the way a user's would be before auth runs on it.
    RunResult gen =
        run_program({"generate", "-p", "payload/app-config.json", "--project", "shop", "--frontend-path", "fe"},
                    {.cwd = dir.path()});
    ASSERT_EQ(gen.exit_code, 0) << gen.err;
    // The snapshot lets the refused case show it left every file as generate wrote it.
    const auto before = file_tree(dir.path());
    RunResult r = create(dir);
    EXPECT_EQ(r.exit_code, c.exit_code) << r.err;
    if (c.exit_code == 1) {
      EXPECT_TRUE(r.err.starts_with("ERROR: project 'shop' already signs in through the plugin's own login")) << r.err;
      EXPECT_EQ(file_tree(dir.path()), before);
    } else {
      EXPECT_EQ(r.err, "");
      EXPECT_EQ(box_row(r.out, "Written"), "login.html, signup.html, js/kvq_auth.js");
      // The guarded pages are the ones generate wrote into fe/shop.
      EXPECT_EQ(box_row(r.out, "Guard injected"), "customers.html, index.html, products.html, sales-orders.html");
      EXPECT_EQ(box_row(r.out, "Marker"), "payload/app-config.json");
    }
  }
}

// A project generated by vanilla-js-basic: every page it wrote is guarded once, before </head>.
TEST(AuthCreate, RealBasicProject) {
  // A single orders page plus the index.html that generate writes gives two pages to guard.
  TempDir dir;
  dir.write(
      "app.json",
      R"({"appConfig":{"appName":"Shop","appCode":"shop","plugin":"vanilla-js-basic","apiBaseUrl":"http://x/api"},)"
      R"("pages":[{"pageId":"orders","pageTitle":"Orders","apiPath":"orders","primaryKey":"id",)"
      R"("displayField":"code","fields":[{"name":"code","type":"text","label":"Code"}]}]})");
  RunResult gen =
      run_program({"generate", "-p", "app.json", "--project", "shop", "--frontend-path", "fe"}, {.cwd = dir.path()});
  ASSERT_EQ(gen.exit_code, 0) << gen.err;
  RunResult r = create(dir);
  EXPECT_EQ(r.exit_code, 0) << r.err;
  EXPECT_EQ(r.err, "");
  EXPECT_EQ(box_row(r.out, "Theme"), "basic (design-system)");
  // Exactly the generated pages are guarded, and the sign-in pages are not among them.
  EXPECT_EQ(box_row(r.out, "Guard injected"), "index.html, orders.html");
  // The sign-in page links the css/global-list.css stylesheet that the basic plugin leaves.
  EXPECT_TRUE(
      contains(read_file(dir.path() / "fe/shop/login.html"), "<link rel=\"stylesheet\" href=\"css/global-list.css\">"));
  for (const char* page : {"index.html", "orders.html"}) {
    const std::string text = read_file(dir.path() / "fe/shop" / page);
    EXPECT_EQ(count_of(text, "js/kvq_auth.js"), 1u) << page;
    // Each page holds the script once, with the guard line directly before </head>.
    EXPECT_TRUE(contains(text, GUARD_LINE + "</head>")) << page;
  }
}

}  // namespace
}  // namespace mivora::test_support
