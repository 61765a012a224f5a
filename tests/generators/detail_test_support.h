#pragma once

// Helpers for the master-detail generator tests: fixtures, golden files and Node.

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>

#include <sys/wait.h>
#include <unistd.h>

#include "json/json_reader.h"
#include "json/json_value.h"

namespace mivora::detail_test {

inline std::filesystem::path data_dir() { return std::filesystem::path(MD_TEST_DATA_DIR); }

inline std::string read_file(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

inline void write_file(const std::filesystem::path& path, std::string_view text) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << text;
}

inline JsonValue parse(std::string_view text) {
  auto parsed = parse_json(text);
  if (!parsed) {
    ADD_FAILURE() << "bad JSON in test: " << parsed.error().to_string() << "\n" << text;
    return JsonValue();
  }
  return std::move(parsed).value();
}

inline JsonValue fixture(std::string_view name) {
  return parse(read_file(data_dir() / "golden" / std::string(name)));
}

// Compares with golden/<name>; with MD_UPDATE_GOLDEN set, rewrites the file instead, so a
// deliberate change of the generated text is reviewed as a diff of the golden file.
inline void expect_golden(std::string_view name, const std::string& actual) {
  const std::filesystem::path path = data_dir() / "golden" / std::string(name);
  if (std::getenv("MD_UPDATE_GOLDEN")) {
    write_file(path, actual);
    return;
  }
  ASSERT_TRUE(std::filesystem::exists(path)) << "missing golden file " << path;
  EXPECT_EQ(read_file(path), actual) << "differs from " << path;
}

inline bool node_available() { return std::system("node --version >/dev/null 2>&1") == 0; }

inline std::filesystem::path temp_path(std::string_view stem, std::string_view ext) {
  static int counter = 0;
  return std::filesystem::temp_directory_path() /
         (std::string(stem) + "-" + std::to_string(::getpid()) + "-" + std::to_string(counter++) + std::string(ext));
}

struct RunResult {
  int exit_code = -1;
  std::string output;  // standard output and standard error together
};

inline RunResult run_command(const std::string& command) {
  RunResult result;
  FILE* pipe = ::popen((command + " 2>&1").c_str(), "r");
  if (!pipe) return result;
  char buffer[4096];
  std::size_t n;
  while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) result.output.append(buffer, n);
  int status = ::pclose(pipe);
  result.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return result;
}

// node --check on the text, wrapped in a function so that it is checked exactly as the page
// script that embeds it would parse it.
inline RunResult node_check(const std::string& script) {
  const auto path = temp_path("detail-check", ".js");
  write_file(path, "function __page_script() {\n" + script + "\n}\n");
  RunResult result = run_command("node --check '" + path.string() + "'");
  std::filesystem::remove(path);
  return result;
}

}  // namespace mivora::detail_test
