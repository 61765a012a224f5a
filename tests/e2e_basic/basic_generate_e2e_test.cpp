// The real program generating a vanilla-js-basic application: what it writes, what it
// prints, what it keeps and what it archives.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "../support/node_check.h"
#include "../support/run_program.h"
#include "printed_table.h"

namespace mivora {
namespace {

namespace fs = std::filesystem;
using test_support::RunResult;
using test_support::TempDir;

// The fixtures sit beside the test data folder, under the built-in plugins' fixtures.
const fs::path kFixtures = fs::path(MD_TEST_DATA_DIR) / "../plugins_builtin/fixtures";

// Each Project gets its own scratch folder holding a copy of two_pages.json as app.json. run adds
// no options, so a second run into an existing `out` goes without --overwrite unless a test asks
// for it.
struct Project {
  TempDir dir;
  fs::path payload;
  fs::path out;
  Project() {
    payload = dir.write("app.json", test_support::read_file(kFixtures / "two_pages.json"));
    out = dir.path() / "out";
  }
  RunResult run(std::vector<std::string> extra = {}) const {
    std::vector<std::string> args = {"generate", "-p", payload.string(), "--output", out.string()};
    args.insert(args.end(), extra.begin(), extra.end());
    return test_support::run_program(args, {.cwd = dir.path()});
  }
  std::string read(const std::string& relative) const { return test_support::read_file(out / relative); }
};

// The order generate prints for the two-page fixture: shared files and the start script first,
// then each page's html and script.
const std::vector<std::string> kTwoPageRun = {"js/common.js",   "css/global-list.css", "index.html",  "app-start.bat",
                                              "customers.html", "js/customers.js",     "orders.html", "js/orders.js"};

TEST(BasicGenerateE2E, TwoPagesWriteSharedAndPageFilesWithTheSummary) {
  Project p;
  const RunResult r = p.run();
  ASSERT_EQ(r.exit_code, 0) << r.out << r.err;
  EXPECT_NE(r.out.find("Mivora Dedadiza Generate"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("Generate successful"), std::string::npos);
  EXPECT_NE(r.out.find("Plugin   : vanilla-js-basic"), std::string::npos);
  EXPECT_NE(r.out.find("Files    : 8 file(s)"), std::string::npos);
  EXPECT_EQ(table_cells(r.out), kTwoPageRun);
  EXPECT_EQ(r.out.find("Archived"), std::string::npos);
  for (const std::string& path : kTwoPageRun) EXPECT_TRUE(fs::is_regular_file(p.out / path)) << path;
  // A whole-application run leaves no manifest; the form-scope test below shows one being written.
  EXPECT_FALSE(fs::exists(p.out / ".mivora-dedadiza-manifest.json"));

  // The written scripts are syntax-checked only where node is installed; otherwise this part is
  // skipped without marking the test.
  if (test_support::node_available()) {
    for (const char* script : {"js/common.js", "js/customers.js", "js/orders.js"}) {
      EXPECT_EQ(test_support::node_check_file(p.out / script).exit_code, 0) << script;
    }
  }
}

// The vanilla-js-basic example comes out without warnings, and its order lines ask the
// product lookup, not the bare API base, for their options.
TEST(BasicGenerateE2E, BundledExampleDetailLookupPostsToItsLookupAddress) {
  TempDir dir;
  const RunResult r =
      test_support::run_program({"generate", "-p", std::string(MD_SOURCE_DIR) + "/examples/basic/app.json", "--output",
                                 (dir.path() / "out").string()},
                                {.cwd = dir.path()});
  ASSERT_EQ(r.exit_code, 0) << r.out << r.err;
  EXPECT_EQ(r.out.find("Warnings:"), std::string::npos) << r.out;
  const std::string script = test_support::read_file(dir.path() / "out/js/sales-orders.js");
  // The lookup function must build its URL from API_BASE_URL plus the products lookup path, with
  // the exact indentation the template writes.
  EXPECT_NE(script.find("function loadProductIdLookup(callback) {\n"
                        "    $.ajax({\n"
                        "        url: API_BASE_URL + '/products/lookup',\n"),
            std::string::npos);
  EXPECT_NE(script.find("loadProductIdLookup();"), std::string::npos);
  // No ajax URL may be the bare API base with only a trailing slash.
  EXPECT_EQ(script.find("API_BASE_URL + '/',"), std::string::npos);
}

TEST(BasicGenerateE2E, PreviewListsTheSamePaths) {
  Project p;
  const RunResult preview = test_support::run_program({"preview", "-p", p.payload.string()}, {.cwd = p.dir.path()});
  ASSERT_EQ(preview.exit_code, 0) << preview.err;
  const RunResult generate = p.run();
  ASSERT_EQ(generate.exit_code, 0) << generate.err;
  // Both lists are sorted because their orders differ: the preview lists app-start.bat last, while
  // generate writes it fourth.
  std::vector<std::string> previewed = table_cells(preview.out);
  std::vector<std::string> written = table_cells(generate.out);
  std::sort(previewed.begin(), previewed.end());
  std::sort(written.begin(), written.end());
  EXPECT_EQ(previewed, written);
}

TEST(BasicGenerateE2E, ExistingLandingPageIsKeptAndOverwriteArchivesPageFiles) {
  Project p;
  ASSERT_EQ(p.run().exit_code, 0);
  // Replaces the generated landing page with the user's own text.
  std::ofstream(p.out / "index.html", std::ios::binary) << "my landing page";

  const RunResult refused = p.run();
  // Without --overwrite, a second run over existing files exits with 1.
  EXPECT_EQ(refused.exit_code, 1);

  // With --overwrite, the user's index.html is kept and left out of the written table. Each of the
  // four page files gets an .archive.000 copy, while the shared js/common.js is rewritten without
  // one.
  const RunResult r = p.run({"--overwrite"});
  ASSERT_EQ(r.exit_code, 0) << r.out << r.err;
  EXPECT_EQ(p.read("index.html"), "my landing page");
  const std::size_t archived_at = r.out.find("Archived 4 file(s):");
  ASSERT_NE(archived_at, std::string::npos) << r.out;
  // The written table ends where the archive section begins.
  std::vector<std::string> written = table_cells(r.out, 0, archived_at);
  EXPECT_EQ(std::count(written.begin(), written.end(), "index.html"), 0);
  const std::vector<std::string> archived = table_cells(r.out, archived_at);
  ASSERT_EQ(archived.size(), 4u);
  for (const char* name : {"customers.html", "js/customers.js", "orders.html", "js/orders.js"}) {
    EXPECT_TRUE(fs::is_regular_file(p.out / (std::string(name) + ".archive.000"))) << name;
    bool listed = false;
    // Archived cells are matched by suffix, so any prefix printed before the relative path does
    // not matter.
    for (const std::string& a : archived) listed = listed || a.ends_with(std::string(name) + ".archive.000");
    EXPECT_TRUE(listed) << name;
  }
  EXPECT_FALSE(fs::exists(p.out / "js/common.js.archive.000"));
}

TEST(BasicGenerateE2E, FormScopeWithSkipSharedWritesOnlyThePage) {
  Project p;
  // Form scope with one page and --skip-shared limits the table to that page's html and script.
  const RunResult r = p.run({"--scope", "form", "--page", "orders", "--skip-shared"});
  ASSERT_EQ(r.exit_code, 0) << r.out << r.err;
  EXPECT_EQ(table_cells(r.out), (std::vector<std::string>{"orders.html", "js/orders.js"}));
  std::vector<std::string> on_disk;
  // Collects every regular file under `out` as a forward-slash relative path; the manifest is on
  // disk although the table omits it.
  for (const auto& entry : fs::recursive_directory_iterator(p.out))
    if (entry.is_regular_file()) on_disk.push_back(fs::relative(entry.path(), p.out).generic_string());
  std::sort(on_disk.begin(), on_disk.end());
  EXPECT_EQ(on_disk, (std::vector<std::string>{".mivora-dedadiza-manifest.json", "js/orders.js", "orders.html"}));
}

// A primary key that is not a text would fail the page's render: the payload is refused
// before any page file is touched.
TEST(BasicGenerateE2E, RefusedPayloadKeepsThePreviousPageFiles) {
  Project p;
  ASSERT_EQ(p.run().exit_code, 0);
  const std::string old_html = p.read("orders.html");
  std::string payload = test_support::read_file(p.payload);
  const std::string key = R"("primaryKey": "order_id")";
  // Swaps the string key for the number 42. The payload is still valid JSON but fails the
  // primaryKey type check.
  payload.replace(payload.find(key), key.size(), R"("primaryKey": 42)");
  std::ofstream(p.payload, std::ios::binary) << payload;

  const RunResult r = p.run({"--overwrite"});
  EXPECT_EQ(r.exit_code, 1);
  // The error is printed on stdout, indented by two spaces, with the page id in brackets and the
  // found type named.
  EXPECT_NE(r.out.find("  ERROR: [orders] primaryKey must be a string, got int\n"), std::string::npos) << r.out;
  // orders.html is byte-identical and no archive exists, so the refusal comes before any archiving
  // or writing.
  EXPECT_EQ(p.read("orders.html"), old_html);
  EXPECT_FALSE(fs::exists(p.out / "orders.html.archive.000"));
}

// As root, permissions do not stop a write: a regular file where the scripts folder should
// be makes the page script's write fail after the page itself was written.
TEST(BasicGenerateE2E, WriteFailureKeepsThePreviousPageFile) {
  Project p;
  ASSERT_EQ(p.run().exit_code, 0);
  // Edits orders.html, then replaces the js folder with a regular file named js, so writing
  // js/orders.js cannot create its folder.
  std::ofstream(p.out / "orders.html", std::ios::binary) << "my edited page";
  fs::remove_all(p.out / "js");
  std::ofstream(p.out / "js", std::ios::binary) << "not a folder";

  const RunResult r = p.run({"--scope", "form", "--page", "orders", "--skip-shared"});
  EXPECT_EQ(r.exit_code, 1);
  // The failure is reported on stderr inside the plugin load error, naming the relative path whose
  // write failed.
  EXPECT_NE(r.err.find("ERROR: Failed to load plugin 'vanilla-js-basic': write 'js/orders.js' failed: I/O error at '"),
            std::string::npos)
      << r.err;
  // The edited page is still in place with no archive, so orders.html is not left replaced when
  // its script fails to write.
  EXPECT_EQ(p.read("orders.html"), "my edited page");
  EXPECT_FALSE(fs::exists(p.out / "orders.html.archive.000"));
}

}  // namespace
}  // namespace mivora
