#pragma once

// Shared helpers of the vanilla-js-basic tests: payloads from text or fixture files, a
// scratch output folder per test, file reading and running node on generated scripts.

#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>

#include <gtest/gtest.h>

#include "json/json_reader.h"
#include "json/json_value.h"
#include "plugins/builtin/vanilla_js_basic.h"

namespace mivora::basic_test {

namespace fs = std::filesystem;

inline JsonValue parse(std::string_view text) {
  auto value = parse_json(text);
  if (!value) {
    ADD_FAILURE() << "bad JSON in test: " << text;
    return JsonValue();
  }
  return std::move(*value);
}

inline std::string read_file(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

inline void write_file(const fs::path& path, std::string_view text) {
  fs::create_directories(path.parent_path());
  std::ofstream out(path, std::ios::binary);
  out << text;
}

inline JsonValue fixture(std::string_view name) {
  return parse(read_file(fs::path(MD_TEST_DATA_DIR) / "fixtures" / std::string(name)));
}

// A fresh folder under the system's temporary folder, removed when the test ends.
class ScratchDir {
 public:
  ScratchDir() {
    static std::atomic<int> counter{0};
    path_ = fs::temp_directory_path() /
            ("md-basic-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
    fs::remove_all(path_);
    fs::create_directories(path_);
  }
  ~ScratchDir() {
    std::error_code ec;
    fs::remove_all(path_, ec);
  }
  const fs::path& path() const { return path_; }
  std::string read(std::string_view relative) const { return read_file(path_ / std::string(relative)); }
  bool exists(std::string_view relative) const { return fs::exists(path_ / std::string(relative)); }

 private:
  fs::path path_;
};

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

inline bool node_available() { return std::system("node --version > /dev/null 2>&1") == 0; }

inline RunResult node_check_file(const fs::path& path) { return run_command("node --check '" + path.string() + "'"); }

// The message of a failed plugin operation.
inline std::string load_failed_message(const PluginError& error) {
  const auto* failed = error.as<PluginError::LoadFailed>();
  if (!failed) return "<not LoadFailed>";
  EXPECT_EQ(failed->plugin_id, "vanilla-js-basic");
  return failed->message;
}

inline std::size_t count_of(std::string_view text, std::string_view needle) {
  std::size_t n = 0;
  for (std::size_t pos = text.find(needle); pos != std::string_view::npos; pos = text.find(needle, pos + 1)) ++n;
  return n;
}

}  // namespace mivora::basic_test
