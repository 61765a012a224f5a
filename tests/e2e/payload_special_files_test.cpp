// Payload files that are no regular files, and payloads that expand past the bound on the
// source text read: each run ends at once with its one error line, naming the file.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "../support/run_program.h"

namespace mivora::test_support {
namespace {

const std::string APP_CONFIG =
    R"("appConfig":{"appName":"Shop","appCode":"shop","plugin":"vanilla-js-basic","apiBaseUrl":"http://x/api"})";

// The program under `timeout`: a run that hangs fails the test with exit code 124 instead
// of stalling the whole suite.
RunResult run_bounded(const std::vector<std::string>& args, const std::filesystem::path& cwd) {
  std::vector<std::string> bounded = {"--kill-after=5", "60", MD_BINARY};
  bounded.insert(bounded.end(), args.begin(), args.end());
  return run_program(bounded, {.cwd = cwd, .binary = "/usr/bin/timeout"});
}

TEST(PayloadSpecialFiles, DevicesAndFifosAreRefusedByName) {
  TempDir dir;
  const std::string here = dir.path().string();
  ASSERT_EQ(::mkfifo((dir.path() / "pipe.json").c_str(), 0600), 0);
  dir.write("zero.json", "{" + APP_CONFIG + R"(,"pages":[{"include":"/dev/zero"}]})");
  dir.write("piped.json", "{" + APP_CONFIG + R"(,"pages":[{"include":"pipe.json"}]})");
  dir.write("based.json", "{" + APP_CONFIG + R"(,"extends":"pipe.json","pages":[]})");
  const std::string loading = "ERROR: Failed to load payload: I/O error reading payload ";
  struct Case {
    std::vector<std::string> args;
    std::string err;
  };
  const Case cases[] = {
      {{"validate", "-p", "pipe.json"}, loading + "'" + here + "/pipe.json': not a regular file\n"},
      {{"validate", "-p", "/dev/zero"}, loading + "'/dev/zero': not a regular file\n"},
      {{"validate", "-p", "zero.json"}, loading + "'/dev/zero': not a regular file\n"},
      {{"validate", "-p", "piped.json"}, loading + "'" + here + "/pipe.json': not a regular file\n"},
      {{"validate", "-p", "based.json"}, loading + "'" + here + "/pipe.json': not a regular file\n"},
      {{"generate", "-p", "piped.json", "-o", "out"}, loading + "'" + here + "/pipe.json': not a regular file\n"},
      {{"preview", "-p", "pipe.json"}, "ERROR: Failed to read payload: not a regular file\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.args[0] + " " + c.args[2]);
    RunResult r = run_bounded(c.args, dir.path());
    EXPECT_EQ(r.exit_code, 1);
    EXPECT_EQ(r.err, c.err);
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "out"));
  }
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
    RunResult r = run_bounded(args, dir.path());
    EXPECT_EQ(r.exit_code, 1);
    EXPECT_EQ(r.err,
              "ERROR: Failed to load payload: Payload too large: 'big.json' takes the source text read for this "
              "payload past 128 MB (every include counts each time it is included)\n");
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "out"));
  }
}

}  // namespace
}  // namespace mivora::test_support
