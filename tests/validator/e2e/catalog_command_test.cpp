// The `catalog` command end to end: whole document, sections, output failures.

#include <gtest/gtest.h>

#include <csignal>

#include "../../support/run_program.h"
#include "json/json_writer.h"
#include "validator/catalog.h"

namespace mivora::test_support {
namespace {

// The whole document is the indent-2 pretty form of the in-process catalog followed by exactly one
// newline, and nothing is written to standard error.
TEST(CatalogCommand, WholeDocumentIsThePrettyCatalogWithOneLineEnd) {
  RunResult plain = run_program({"catalog"});
  EXPECT_EQ(plain.exit_code, 0);
  EXPECT_EQ(plain.err, "");
  EXPECT_EQ(plain.out, to_json_pretty(build_udf_catalog(), 2) + "\n");
  // Pins the start of the layout in plain text, so the expected output does not rest only on the
  // same writer the program uses.
  EXPECT_TRUE(plain.out.starts_with("{\n  \"udfCatalogVersion\": 1,\n  \"fields\": {\n    \"validFieldTypes\": [\n"))
      << plain.out;
  EXPECT_FALSE(plain.out.ends_with("\n\n"));

  // "--section all" prints the same bytes as giving no section.
  RunResult all = run_program({"catalog", "--section", "all"});
  EXPECT_EQ(all.out, plain.out);
  EXPECT_EQ(run_program({"catalog"}).out, plain.out) << "two runs print byte-identical documents";
}

// A section prints an object with one member, the catalog member for that section; the name
// "app-config" selects the member "appConfig".
TEST(CatalogCommand, SectionsHoldOneMember) {
  RunResult app = run_program({"catalog", "--section", "app-config"});
  EXPECT_EQ(app.exit_code, 0);
  EXPECT_EQ(app.out,
            "{\n"
            "  \"appConfig\": {\n"
            "    \"requiredFields\": [\n"
            "      \"appName\",\n"
            "      \"appCode\",\n"
            "      \"plugin\",\n"
            "      \"apiBaseUrl\"\n"
            "    ],\n"
            "    \"port\": {\n"
            "      \"min\": 1,\n"
            "      \"max\": 65535\n"
            "    },\n"
            "    \"numberFormat\": {\n"
            "      \"decimalPlaces\": {\n"
            "        \"min\": 0,\n"
            "        \"max\": 20\n"
            "      }\n"
            "    }\n"
            "  }\n"
            "}\n");

  const JsonValue catalog = build_udf_catalog();
  // The other sections are compared with the matching member of the catalog built in-process.
  for (const char* section : {"fields", "navigation", "dashboard"}) {
    SCOPED_TRACE(section);
    JsonObject expected;
    expected.set(section, *catalog.get(section));
    RunResult r = run_program({"catalog", "--section", section});
    EXPECT_EQ(r.exit_code, 0);
    EXPECT_EQ(r.out, to_json_pretty(JsonValue(expected), 2) + "\n");
  }
}

// Runs the program through the shell so its standard output can be redirected.
RunResult run_shell(const std::string& command_line) {
  // The shell, not the program, applies the redirections in `command_line`.
  return run_program({"-c", command_line}, {.binary = "/bin/sh"});
}

TEST(CatalogCommand, FullDiskIsAnErrorAndExitCodeOne) {
  // /dev/full makes every write fail for lack of space; where it does not exist, the test is
  // skipped.
  if (!std::filesystem::exists("/dev/full")) GTEST_SKIP() << "no /dev/full here";
  // The binary path is put in single quotes so that a path with spaces stays one shell word.
  RunResult r = run_shell(std::string("'") + MD_BINARY + "' catalog > /dev/full");
  EXPECT_EQ(r.exit_code, 1);
  EXPECT_TRUE(r.err.starts_with("ERROR: Failed to write the catalog to standard output: ")) << r.err;
}

TEST(CatalogCommand, ClosedStandardOutputIsAnErrorAndExitCodeOne) {
  // ">&-" closes standard output before the program starts, so its first write fails.
  RunResult r = run_shell(std::string("'") + MD_BINARY + "' catalog >&-");
  EXPECT_EQ(r.exit_code, 1);
  EXPECT_TRUE(r.err.starts_with("ERROR: Failed to write the catalog to standard output: ")) << r.err;
}

TEST(CatalogCommand, ReaderThatLeftGivesAnErrorNotASignal) {
  // Standard output is a pipe whose reading end is already closed when the program starts.
  int out_pipe[2], err_pipe[2];
  ASSERT_EQ(::pipe(out_pipe), 0);
  ASSERT_EQ(::pipe(err_pipe), 0);
  ::close(out_pipe[0]);
  pid_t pid = ::fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    ::dup2(out_pipe[1], STDOUT_FILENO);
    ::dup2(err_pipe[1], STDERR_FILENO);
    ::close(out_pipe[1]);
    ::close(err_pipe[0]);
    ::close(err_pipe[1]);
    ::signal(SIGPIPE, SIG_DFL);
    ::execl(MD_BINARY, MD_BINARY, "catalog", static_cast<char*>(nullptr));
    ::_exit(127);
  }
  ::close(out_pipe[1]);
  ::close(err_pipe[1]);
  std::string err;
  char buffer[4096];
  for (ssize_t n; (n = ::read(err_pipe[0], buffer, sizeof buffer)) > 0;)
    err.append(buffer, static_cast<std::size_t>(n));
  ::close(err_pipe[0]);
  int status = 0;
  ::waitpid(pid, &status, 0);
  // A child ended by a signal, such as SIGPIPE, fails here before its exit code is read.
  ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status);
  EXPECT_EQ(WEXITSTATUS(status), 1);
  EXPECT_TRUE(err.starts_with("ERROR: Failed to write the catalog to standard output: ")) << err;
}

}  // namespace
}  // namespace mivora::test_support
