#pragma once

// Running generated JavaScript through node: syntax checks, and small behaviour checks with
// stubbed browser globals. Tests skip these checks where node is not installed.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <string_view>

#include "files.h"
#include "process.h"

namespace mivora::test_support {

inline bool node_available() {
  static const bool available = run_command("node --version").exit_code == 0;
  return available;
}

// Runs `node <args> <file>` on a temporary file holding `script`. `env` is placed before the
// command (for example "TZ=America/Los_Angeles").
inline CommandRun run_node(const std::string& script, std::string_view args = "", std::string_view env = "") {
  const std::filesystem::path file = temp_path("md-node", ".js");
  write_file(file, script);
  CommandRun run = run_command(std::string(env) + " node " + std::string(args) + " '" + file.string() + "'");
  std::filesystem::remove(file);
  return run;
}

// node --check on a file that is already written.
inline CommandRun node_check_file(const std::filesystem::path& path) {
  return run_command("node --check '" + path.string() + "'");
}

// node --check on the text wrapped in a function body, so that a fragment is checked exactly
// as the page script that embeds it in a function would parse it (a bare `return` is fine).
inline CommandRun node_check_function_body(const std::string& body) {
  return run_node("function __page_script() {\n" + body + "\n}\n", "--check");
}

// node --check on the script; the failure message holds node's complaint and the script.
inline ::testing::AssertionResult passes_node_check(const std::string& script) {
  const CommandRun run = run_node(script, "--check");
  if (run.exit_code == 0) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "node --check failed:\n" << run.output << "\n--- script ---\n" << script;
}

// The script expression that follows `marker` in `script`, up to `end` (the end of its line
// by default; a trailing ";" or "," dropped), evaluated by node and printed as JSON: exactly
// the value the browser would hold. "<marker not found: ...>" when the script lacks it.
inline std::string evaluated_after(const std::string& script, std::string_view marker, std::string_view end = "\n") {
  const std::size_t at = script.find(marker);
  if (at == std::string::npos) return "<marker not found: " + std::string(marker) + ">";
  const std::size_t from = at + marker.size();
  std::string expr = script.substr(from, script.find(end, from) - from);
  while (!expr.empty() && (expr.back() == ';' || expr.back() == ',')) expr.pop_back();
  return run_node("process.stdout.write(JSON.stringify(" + expr + "));\n").output;
}

}  // namespace mivora::test_support

// Skips the calling test where node is not installed.
#define SKIP_WITHOUT_NODE()                                                                 \
  do {                                                                                      \
    if (!::mivora::test_support::node_available()) GTEST_SKIP() << "node is not installed"; \
  } while (0)
