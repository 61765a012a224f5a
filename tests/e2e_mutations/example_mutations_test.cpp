// Every member of every bundled example, at every depth, given each kind of JSON value in
// turn (null, true, a number, a text, [] and {}; a member already of that kind keeps its
// value), removed, and, for a text, emptied. Each such payload is either refused by
// `validate`, or generates completely with page scripts that parse: what validate accepts,
// generate builds.
//
// The checks run in this process through the commands' own flow (generation_flow.h): the
// checks `validate` and `generate` share, then the generation, for the payloads the checks
// accept. The page scripts are parsed by one node process at the end, each distinct script
// once.

#include <gtest/gtest.h>
#include <unistd.h>

#include <cctype>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <unordered_set>
#include <variant>
#include <vector>

#include "../support/files.h"
#include "../support/node_check.h"
#include "../support/process.h"
#include "cli/generation_flow.h"
#include "json/json_writer.h"
#include "payload/payload_loader.h"
#include "plugins/registry/plugin_registry.h"

namespace mivora::test_support {
namespace {

using Step = std::variant<std::string, std::size_t>;
using Path = std::vector<Step>;

std::string path_text(const Path& path) {
  std::string text;
  for (const Step& step : path) {
    if (const auto* key = std::get_if<std::string>(&step)) text += (text.empty() ? "" : ".") + *key;
    else text += "[" + std::to_string(std::get<std::size_t>(step)) + "]";
  }
  return text;
}

// Every member and array element under `value`, parents before their children.
void collect_paths(const JsonValue& value, Path& at, std::vector<Path>& out) {
  if (const JsonObject* object = value.get_object()) {
    for (const auto& [key, member] : *object) {
      at.emplace_back(key);
      out.push_back(at);
      collect_paths(member, at, out);
      at.pop_back();
    }
  } else if (const JsonArray* array = value.get_array()) {
    for (std::size_t i = 0; i < array->size(); ++i) {
      at.emplace_back(i);
      out.push_back(at);
      collect_paths((*array)[i], at, out);
      at.pop_back();
    }
  }
}

JsonValue& value_at(JsonValue& root, const Path& path) {
  JsonValue* at = &root;
  for (const Step& step : path) {
    if (const auto* key = std::get_if<std::string>(&step)) at = at->get(*key);
    else at = &at->as_array()[std::get<std::size_t>(step)];
  }
  return *at;
}

// A change made to one member: `apply` changes it in place and returns false when it does
// not apply (the member is of that kind already, or is no text to empty).
struct Mutation {
  const char* kind;
  std::function<bool(JsonValue& parent, const Step& step)> apply;
};

JsonValue& child(JsonValue& parent, const Step& step) {
  if (const auto* key = std::get_if<std::string>(&step)) return *parent.get(*key);
  return parent.as_array()[std::get<std::size_t>(step)];
}

Mutation replaced_by(const char* kind, JsonValue value, bool (*same_kind)(const JsonValue&)) {
  return {kind, [value = std::move(value), same_kind](JsonValue& parent, const Step& step) {
            JsonValue& target = child(parent, step);
            if (same_kind(target)) return false;
            target = value;
            return true;
          }};
}

std::vector<Mutation> mutations() {
  return {
      replaced_by("null", JsonValue(), [](const JsonValue& v) { return v.is_null(); }),
      replaced_by("boolean", JsonValue(true), [](const JsonValue& v) { return v.is_bool(); }),
      replaced_by("number", JsonValue(7), [](const JsonValue& v) { return v.is_number(); }),
      replaced_by("string", JsonValue("x"), [](const JsonValue& v) { return v.is_string(); }),
      replaced_by("array", JsonValue(JsonArray{}), [](const JsonValue& v) { return v.is_array(); }),
      replaced_by("object", JsonValue(JsonObject{}), [](const JsonValue& v) { return v.is_object(); }),
      {"removed",
       [](JsonValue& parent, const Step& step) {
         if (const auto* key = std::get_if<std::string>(&step)) return parent.as_object().erase(*key);
         JsonArray& list = parent.as_array();
         list.erase(list.begin() + static_cast<std::ptrdiff_t>(std::get<std::size_t>(step)));
         return true;
       }},
      {"emptied",
       [](JsonValue& parent, const Step& step) {
         JsonValue& target = child(parent, step);
         if (!target.is_string() || target.as_string().empty()) return false;
         target = JsonValue("");
         return true;
       }},
  };
}

// What the commands' checks refuse the payload for: the error they would print, or the
// first error of the verdict; empty when it is valid.
std::string refusal(const JsonValue& payload, const PluginRegistry& registry) {
  auto checked = cli::check_payload(payload, cli::GenerationRequest{}, registry);
  if (!checked) return command_error_message(checked.error());
  std::vector<std::string> errors = checked->all_errors_found();
  return errors.empty() ? std::string() : errors.front();
}

// Why `generate` fails for a payload validate accepts, through the same flow; empty when it
// succeeds.
std::string generate_failure(const JsonValue& payload, const PluginRegistry& registry,
                             const std::filesystem::path& output) {
  const cli::GenerationRequest request;
  auto checked = cli::check_payload(payload, request, registry);
  if (!checked) return command_error_message(checked.error());
  if (!checked->passed()) return "refused by its checks: " + checked->errors_of_first_failed_checks().front();
  try {
    auto result = cli::generate_checked(payload, *checked, output, request, project::ProjectMarker{});
    if (!result) return command_error_message(result.error());
    const GenerateResult& generated = result->result;
    if (!generated.success) return generated.errors.empty() ? "generation failed" : generated.errors.front();
  } catch (const std::exception& e) {
    return std::string("threw: ") + e.what();
  }
  return {};
}

// The mutation under way, told on standard error when the process dies of it.
std::string g_current;
void tell_current_and_die(int signal) {
  const std::string line = "\ndied on " + g_current + "\n";
  (void)!::write(STDERR_FILENO, line.data(), line.size());
  std::signal(signal, SIG_DFL);
  std::raise(signal);
}

struct Tally {
  std::size_t mutations = 0;
  std::size_t refused = 0;
  std::size_t generated = 0;
};

// Points the temporary folder at `folder` while alive, when `folder` is a writable folder.
class ScratchIn {
 public:
  explicit ScratchIn(const std::filesystem::path& folder) {
    if (const char* before = std::getenv("TMPDIR")) before_ = before;
    if (::access(folder.c_str(), W_OK | X_OK) == 0) ::setenv("TMPDIR", folder.c_str(), 1);
  }
  ~ScratchIn() {
    if (before_) ::setenv("TMPDIR", before_->c_str(), 1);
    else ::unsetenv("TMPDIR");
  }
  ScratchIn(const ScratchIn&) = delete;
  ScratchIn& operator=(const ScratchIn&) = delete;

 private:
  std::optional<std::string> before_;
};

class ExampleMutations : public ::testing::TestWithParam<const char*> {};

TEST_P(ExampleMutations, WhatValidateAcceptsGeneratesWithPageScriptsThatParse) {
  const std::string example = GetParam();
  auto loaded = load_payload(std::filesystem::path(MD_SOURCE_DIR) / "examples" / example);
  ASSERT_TRUE(loaded) << loaded.error().message();
  const JsonValue& original = *loaded;
  const PluginRegistry registry = build_plugin_registry(std::nullopt);
  ASSERT_EQ(refusal(original, registry), "") << example << " is not valid as bundled";

  std::vector<Path> paths;
  Path at;
  collect_paths(original, at, paths);

  std::signal(SIGSEGV, tell_current_and_die);
  std::signal(SIGABRT, tell_current_and_die);

  // Every generation writes the plugin's asset trees again (megabytes): in memory where the
  // system has a memory-backed folder.
  const ScratchIn in_memory(std::filesystem::path("/dev/shm"));
  TempDir scratch("md-mutations");
  std::vector<std::string> failures;
  std::map<std::string, std::string> script_origin;  // script copy -> mutation
  std::unordered_set<std::string> seen_scripts;
  Tally tally;
  std::size_t run = 0;
  for (const Path& path : paths) {
    for (const Mutation& mutation : mutations()) {
      JsonValue payload = original;
      Path parent_path = path;
      const Step step = parent_path.back();
      parent_path.pop_back();
      if (!mutation.apply(value_at(payload, parent_path), step)) continue;
      ++tally.mutations;
      const std::string what = example + ": " + path_text(path) + " " + mutation.kind;
      g_current = what;

      if (!refusal(payload, registry).empty()) {
        ++tally.refused;
        continue;
      }
      const std::filesystem::path output = scratch.path() / ("out-" + std::to_string(run++));
      if (std::string failure = generate_failure(payload, registry, output); !failure.empty()) {
        failures.push_back(what + ": validate accepts it, generate fails: " + failure);
      } else {
        ++tally.generated;
        std::error_code ec;
        for (const auto& entry : std::filesystem::directory_iterator(output / "js", ec)) {
          if (entry.path().extension() != ".js") continue;
          std::string script = read_file(entry.path());
          if (!seen_scripts.insert(script).second) continue;
          const std::filesystem::path copy =
              scratch.path() / ("script-" + std::to_string(script_origin.size()) + ".js");
          write_file(copy, script);
          script_origin[copy.string()] = what + ": js/" + entry.path().filename().string();
        }
      }
      std::filesystem::remove_all(output);
    }
  }
  g_current = example + ": the page scripts";

  if (node_available() && !script_origin.empty()) {
    std::string list;
    for (const auto& [copy, origin] : script_origin) list += copy + "\n";
    const std::filesystem::path list_file = scratch.path() / "scripts.txt";
    write_file(list_file, list);
    const CommandRun parsed =
        run_command("node '" + std::string(MD_TEST_DATA_DIR) + "/parse_scripts.cjs' '" + list_file.string() + "' 2>&1");
    EXPECT_EQ(parsed.exit_code, 0) << parsed.output;
    std::istringstream lines(parsed.output);
    for (std::string line; std::getline(lines, line);) {
      const std::size_t tab = line.find('\t');
      const auto origin = script_origin.find(line.substr(0, tab));
      if (origin == script_origin.end()) failures.push_back(example + ": " + line);
      else failures.push_back(origin->second + " does not parse: " + line.substr(tab + 1));
    }
  }

  std::string report;
  for (const auto& failure : failures) report += failure + "\n";
  EXPECT_TRUE(failures.empty()) << failures.size() << " of " << tally.mutations << " mutations fail:\n" << report;
  std::printf("%s: %zu mutations, %zu refused by validate, %zu generated, %zu distinct page scripts parsed\n",
              example.c_str(), tally.mutations, tally.refused, tally.generated, script_origin.size());
}

INSTANTIATE_TEST_SUITE_P(BundledExamples, ExampleMutations,
                         ::testing::Values("app.json", "auth-crud.json", "custom-app.json", "basic/app.json"),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                           std::string name;
                           for (const char* c = info.param; *c && *c != '.'; ++c)
                             name += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
                           return name;
                         });

}  // namespace
}  // namespace mivora::test_support
