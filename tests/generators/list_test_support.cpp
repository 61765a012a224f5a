#include "list_test_support.h"

#include <unistd.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sys/wait.h>

#include "json/json_reader.h"

namespace mivora::testing_support {

JsonValue json(std::string_view text) {
  auto parsed = parse_json(text);
  if (!parsed) {
    ADD_FAILURE() << "bad fixture: " << parsed.error().to_string() << "\n" << text;
    return JsonValue();
  }
  return std::move(*parsed);
}

std::vector<JsonValue> json_list(std::string_view text) {
  JsonValue value = json(text);
  if (!value.is_array()) {
    ADD_FAILURE() << "fixture is not an array: " << text;
    return {};
  }
  return value.as_array();
}

bool node_available() {
  static const bool available = std::system("node --version >/dev/null 2>&1") == 0;
  return available;
}

NodeRun run_node(const std::string& script, std::string_view args, std::string_view env) {
  namespace fs = std::filesystem;
  static int counter = 0;
  const fs::path file = fs::temp_directory_path() /
                        ("md_gen_test_" + std::to_string(::getpid()) + "_" + std::to_string(++counter) + ".js");
  {
    std::ofstream out(file, std::ios::binary);
    out << script;
  }
  const std::string command =
      std::string(env) + " node " + std::string(args) + " '" + file.string() + "' 2>&1";
  NodeRun run;
  if (FILE* pipe = ::popen(command.c_str(), "r")) {
    std::array<char, 4096> buffer;
    std::size_t n;
    while ((n = std::fread(buffer.data(), 1, buffer.size(), pipe)) > 0) run.output.append(buffer.data(), n);
    const int status = ::pclose(pipe);
    run.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  fs::remove(file);
  return run;
}

::testing::AssertionResult passes_node_check(const std::string& script) {
  const NodeRun run = run_node(script, "--check");
  if (run.exit_code == 0) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "node --check failed:\n" << run.output << "\n--- script ---\n" << script;
}

}  // namespace mivora::testing_support
