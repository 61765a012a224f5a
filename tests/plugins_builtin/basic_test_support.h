#pragma once

// Shared helpers of the built-in plugins' tests: payloads from text or fixture files, a
// scratch output folder per test, file reading and running node on generated scripts.

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "../support/files.h"
#include "../support/json_fixture.h"
#include "../support/node_check.h"
#include "../support/process.h"
#include "../support/text.h"
#include "json/json_value.h"
#include "plugins/builtin/vanilla_js_basic/vanilla_js_basic.h"

namespace mivora::basic_test {

namespace fs = std::filesystem;

using RunResult = test_support::CommandRun;
using test_support::count_of;
using test_support::node_available;
using test_support::node_check_file;
using test_support::read_file;
using test_support::run_command;
using test_support::write_file;

inline JsonValue parse(std::string_view text) { return test_support::parse_fixture(text); }

// The keys of a JSON object, in their order.
inline std::vector<std::string> keys_of(const JsonValue& object) {
  std::vector<std::string> keys;
  for (const auto& [key, value] : object.as_object()) keys.push_back(key);
  return keys;
}

// The "name" members of a list of objects, in their order.
inline std::vector<std::string> names_of(const JsonValue& list) {
  std::vector<std::string> names;
  for (const JsonValue& item : list.as_array()) names.push_back(item.get("name")->as_string());
  return names;
}

inline JsonValue fixture(std::string_view name) {
  return parse(read_file(fs::path(MD_TEST_DATA_DIR) / "fixtures" / std::string(name)));
}

// A fresh folder under the system's temporary folder, removed when the test ends.
class ScratchDir : public test_support::TempDir {
 public:
  ScratchDir() : TempDir("md-basic") {}
  std::string read(std::string_view relative) const { return read_file(path() / std::string(relative)); }
  bool exists(std::string_view relative) const { return fs::exists(path() / std::string(relative)); }
};

// The message of a failed plugin operation, which names the plugin.
inline std::string load_failed_message(const PluginError& error, std::string_view plugin_id = "vanilla-js-basic") {
  const auto* failed = error.as<PluginError::LoadFailed>();
  if (!failed) return "<not LoadFailed>";
  EXPECT_EQ(failed->plugin_id, plugin_id);
  return failed->message;
}

}  // namespace mivora::basic_test
