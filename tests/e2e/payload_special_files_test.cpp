// Payload files that are no regular files, payloads that expand past the bound on the source
// text read or nest includes past the bound on depth: each run ends at once with its one
// error line, naming the file. And paths that mean what they say: ".." of the root, a folder
// or a link loop given as the payload.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "../support/run_program.h"

namespace mivora::test_support {
namespace {

const std::string APP_CONFIG =
    R"("appConfig":{"appName":"Shop","appCode":"shop","plugin":"vanilla-js-basic","apiBaseUrl":"http://x/api"})";

// A run refused with exactly `err` on standard error, exit code 1, and no output folder.
struct RefusedRun {
  std::vector<std::string> args;
  std::string err;
};

template <std::size_t N>
void expect_refused(const RefusedRun (&cases)[N], const std::filesystem::path& cwd) {
  for (const auto& c : cases) {
    SCOPED_TRACE(c.args[0] + " " + c.args[2]);
    RunResult r = run_bounded(c.args, {.cwd = cwd});
    EXPECT_EQ(r.exit_code, 1);
    EXPECT_EQ(r.err, c.err);
    EXPECT_FALSE(std::filesystem::exists(cwd / "out"));
  }
}

TEST(PayloadSpecialFiles, DevicesAndFifosAreRefusedByName) {
  TempDir dir;
  const std::string here = dir.path().string();
  ASSERT_EQ(::mkfifo((dir.path() / "pipe.json").c_str(), 0600), 0);
  dir.write("zero.json", "{" + APP_CONFIG + R"(,"pages":[{"include":"/dev/zero"}]})");
  dir.write("piped.json", "{" + APP_CONFIG + R"(,"pages":[{"include":"pipe.json"}]})");
  dir.write("based.json", "{" + APP_CONFIG + R"(,"extends":"pipe.json","pages":[]})");
  const std::string loading = "ERROR: Failed to load payload: I/O error reading payload ";
  const RefusedRun cases[] = {
      {{"validate", "-p", "pipe.json"}, loading + "'" + here + "/pipe.json': not a regular file\n"},
      {{"validate", "-p", "/dev/zero"}, loading + "'/dev/zero': not a regular file\n"},
      {{"validate", "-p", "zero.json"}, loading + "'/dev/zero': not a regular file\n"},
      {{"validate", "-p", "piped.json"}, loading + "'" + here + "/pipe.json': not a regular file\n"},
      {{"validate", "-p", "based.json"}, loading + "'" + here + "/pipe.json': not a regular file\n"},
      {{"generate", "-p", "piped.json", "-o", "out"}, loading + "'" + here + "/pipe.json': not a regular file\n"},
      {{"preview", "-p", "pipe.json"}, "ERROR: Failed to read payload '" + here + "/pipe.json': not a regular file\n"},
  };
  expect_refused(cases, dir.path());
}

// Three thousand includes of one 2 MB file: the page count never comes near its limit, so
// only the bound on the source text read stops the run (before, it read gigabytes and
// aborted). Each include is an empty page list padded with blanks, which keeps the run's
// memory small while the bytes still count.
TEST(PayloadSpecialFiles, ManyIncludesOfABigFileEndAtTheSizeBound) {
  TempDir dir;
  dir.write("big.json", "{\"pages\":[" + std::string(2 * 1024 * 1024, ' ') + "]}");
  std::string root = "{" + APP_CONFIG + ",\"pages\":[";
  for (int i = 0; i < 3000; ++i) root += std::string(i ? "," : "") + "{\"include\":\"big.json\"}";
  dir.write("app.json", root + "]}");

  for (const char* command : {"validate", "generate"}) {
    SCOPED_TRACE(command);
    std::vector<std::string> args = {command, "-p", "app.json"};
    if (std::string(command) == "generate") args.insert(args.end(), {"-o", "out"});
    RunResult r = run_bounded(args, {.cwd = dir.path()});
    EXPECT_EQ(r.exit_code, 1);
    EXPECT_EQ(r.err,
              "ERROR: Failed to load payload: Payload too large: 'big.json' takes the source text read for this "
              "payload past 128 MB (every include counts each time it is included)\n");
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "out"));
  }
}

// A chain of twelve thousand files, each including the next, ends at the depth bound with
// the include that passed it (before, it took minutes and overflowed the stack). A circular
// include deep in a chain is still found as such, and a chain right at the bound loads.
TEST(PayloadSpecialFiles, DeepIncludeChainsEndAtTheDepthBound) {
  TempDir dir;
  const std::string here = dir.path().string();
  const int files = 12000;
  // chain/f1.json includes f2.json, ... up to f{files}.json, each with one page of its own.
  auto write_chain = [&](const std::string& folder, int length, const std::string& last_include) {
    for (int i = 1; i <= length; ++i) {
      std::string pages = "{\"pageId\":\"p" + std::to_string(i) + "\"}";
      if (i < length) pages += ",{\"include\":\"f" + std::to_string(i + 1) + ".json\"}";
      if (i == length && !last_include.empty()) pages += ",{\"include\":\"" + last_include + "\"}";
      dir.write(folder + "/f" + std::to_string(i) + ".json", "{\"pages\":[" + pages + "]}");
    }
    dir.write(folder + ".json", "{" + APP_CONFIG + ",\"pages\":[{\"include\":\"" + folder + "/f1.json\"}]}");
  };
  write_chain("chain", files, "");
  write_chain("circle", 40, "f3.json");
  write_chain("deepest", 64, "");

  const std::string deep = "ERROR: Failed to load payload: Include chain too deep: 'f65.json' in '" + here +
                           "/chain/f64.json' would nest more than 64 included files\n";
  const RefusedRun cases[] = {
      {{"validate", "-p", "chain.json"}, deep},
      {{"generate", "-p", "chain.json", "-o", "out"}, deep},
      {{"validate", "-p", "circle.json"},
       "ERROR: Failed to load payload: Circular include detected: 'f3.json' is already in the include chain\n"},
  };
  expect_refused(cases, dir.path());
  // A chain right at the bound loads whole: the 64th file's page is there.
  RunResult deepest = run_bounded({"preview", "-p", "deepest.json"}, {.cwd = dir.path()});
  EXPECT_EQ(deepest.exit_code, 0) << deepest.err;
  EXPECT_NE(deepest.out.find("Total files: 132\n"), std::string::npos) << deepest.out;
  EXPECT_NE(deepest.out.find(" p64.html "), std::string::npos) << deepest.out;
}

// A NUL in an include or extends text would cut the path the system call sees ("a\u0000b.json"
// read the file "a"): such a path is refused wherever it is written, and shown escaped, as
// are the control characters of any path the loader names.
TEST(PayloadSpecialFiles, PathsWithANulAreRefusedAndControlCharactersShownEscaped) {
  TempDir dir;
  const std::string here = dir.path().string();
  const std::string page = R"({"pages":[{"pageId":"cut","pageTitle":"Cut","fields":[{"name":"code","type":"text"}]}]})";
  dir.write("a", page);  // what the cut path names: it must never be read
  dir.write("include.json", "{" + APP_CONFIG + R"(,"pages":[{"include":"a\u0000b.json"}]})");
  dir.write("extends.json", "{" + APP_CONFIG + R"(,"extends":"a\u0000b.json","pages":[]})");
  dir.write("nested.json", "{" + APP_CONFIG + R"(,"pages":[{"include":"sub/inner.json"}]})");
  dir.write("sub/inner.json", R"({"pages":[{"include":"../a\u0000\u0000"}]})");
  dir.write("broken.json", "{" + APP_CONFIG + R"(,"pages":[{"include":"gone\n\u001b[2J.json"}]})");
  dir.write("circle.json", "{" + APP_CONFIG + R"(,"pages":[{"include":"circle\tx/../circle.json"}]})");
  const std::string loading = "ERROR: Failed to load payload: ";
  const RefusedRun cases[] = {
      {{"generate", "-p", "include.json", "-o", "out"},
       loading + "Invalid include path 'a\\u0000b.json' in '" + here +
           "/include.json': a file path cannot hold a NUL character\n"},
      {{"generate", "-p", "extends.json", "-o", "out"},
       loading + "Invalid extends path 'a\\u0000b.json' in '" + here +
           "/extends.json': a file path cannot hold a NUL character\n"},
      {{"generate", "-p", "nested.json", "-o", "out"},
       loading + "Invalid include path '../a\\u0000\\u0000' in '" + here +
           "/sub/inner.json': a file path cannot hold a NUL character\n"},
      {{"validate", "-p", "include.json"},
       loading + "Invalid include path 'a\\u0000b.json' in '" + here +
           "/include.json': a file path cannot hold a NUL character\n"},
      {{"generate", "-p", "broken.json", "-o", "out"},
       loading + "Payload file is not found: " + here + "/gone\\n\\u001b[2J.json\n"},
      {{"validate", "-p", "circle.json"},
       loading + "Circular include detected: 'circle\\tx/../circle.json' is already in the include chain\n"},
  };
  expect_refused(cases, dir.path());
}

// An include that climbs past the root of the file system stays at the root, as the system
// resolves it: it names /x.json, not x.json in the current folder.
TEST(PayloadSpecialFiles, IncludePastTheRootStaysAtTheRoot) {
  if (std::filesystem::exists("/x.json")) GTEST_SKIP() << "/x.json exists on this machine";
  TempDir dir;
  std::string up;
  for (const auto& part : dir.path()) {
    if (part != "/") up += "../";
  }
  up += "../../../x.json";  // more steps up than there are folders
  dir.write("x.json", R"({"pages":[{"pageId":"stray"}]})");
  dir.write("app.json", "{" + APP_CONFIG + ",\"pages\":[{\"include\":\"" + up + "\"}]}");
  RunResult r = run_bounded({"validate", "-p", "app.json"}, {.cwd = dir.path()});
  EXPECT_EQ(r.exit_code, 1);
  EXPECT_EQ(r.err, "ERROR: Failed to load payload: Payload file is not found: /x.json\n");
  EXPECT_EQ(r.out, "");
}

// A folder or a link loop given as the payload says what it is; only a name with nothing
// behind it is "not found".
TEST(PayloadSpecialFiles, FoldersAndLinkLoopsSayWhatTheyAre) {
  TempDir dir;
  const std::string here = dir.path().string();
  std::filesystem::create_directories(dir.path() / "folder.json");
  std::filesystem::create_symlink("loop.json", dir.path() / "loop.json");
  const std::string loading = "ERROR: Failed to load payload: I/O error reading payload '";
  const std::string folder = "': Is a directory\n";
  const std::string loop = "': Too many levels of symbolic links\n";
  const RefusedRun cases[] = {
      {{"validate", "-p", "folder.json"}, loading + here + "/folder.json" + folder},
      {{"validate", "-p", here + "/folder.json"}, loading + here + "/folder.json" + folder},
      {{"generate", "-p", "folder.json", "-o", "out"}, loading + here + "/folder.json" + folder},
      {{"preview", "-p", "folder.json"}, "ERROR: Failed to read payload '" + here + "/folder.json" + folder},
      {{"validate", "-p", "loop.json"}, loading + here + "/loop.json" + loop},
      {{"validate", "-p", "./loop.json"}, loading + here + "/./loop.json" + loop},
      {{"preview", "-p", "loop.json"}, "ERROR: Failed to read payload '" + here + "/loop.json" + loop},
      {{"validate", "-p", "none.json"},
       "ERROR: Payload file is not found: none.json\nSearched locations:\n  - " + here + "/payload/none.json\n  - " +
           here + "/none.json\n"},
  };
  expect_refused(cases, dir.path());
}

}  // namespace
}  // namespace mivora::test_support
