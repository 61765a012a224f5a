/*
 * Stands in for a generator plugin in handler tests. Each generating override counts the call,
 * logs its scope and hands the work to a replaceable std::function. validate returns the fixed
 * verdict, and every listing call returns an empty PathList. The counters and the scope log are
 * mutable because the overrides are const. A test sets the answers before calling the handlers and
 * reads the counts and scopes afterwards.
 */
#pragma once

// A plugin whose answers the test decides, for driving the handlers without a real
// generator. Each operation the handlers call can be replaced; calls are counted.

#include <functional>

#include "plugins/plugin.h"

namespace mivora::test_support {

class ScriptedPlugin final : public Plugin {
 public:
  using Generation =
      std::function<PluginResult<GenerateResult>(const JsonValue&, const std::filesystem::path&, const GenerateScope&)>;

  explicit ScriptedPlugin(std::string id) : Plugin(builtin_plugin_meta(id, "Scripted", "0.1.0")) {}

  // What generate, generate_scoped and init answer (generate and init see scope "app").
  Generation on_generate = [this](const JsonValue&, const std::filesystem::path& out, const GenerateScope&) {
    return PluginResult<GenerateResult>(success_result(out, {}));
  };
  // This copies on_generate's default when the object is built. A test that replaces on_generate
  // later still leaves init answering with the default success result, so on_init must be replaced
  // on its own to change what init returns.
  Generation on_init = on_generate;
  ValidationResult verdict = ValidationResult::from({}, {});
  bool init_supported = true;
  // generate and generate_scoped both add to this counter, so it counts the two entry points
  // together. init only adds to init_calls.
  mutable int generate_calls = 0;
  mutable int init_calls = 0;
  // This holds one entry per generate or generate_scoped call, in call order; generate records
  // GenerateScope::app(). init adds nothing here.
  mutable std::vector<GenerateScope> scopes;

  // Builds a successful result carrying this plugin's id, with out as its output folder and
  // written as its file list. The default on_generate passes an empty list.
  GenerateResult success_result(const std::filesystem::path& out, std::vector<std::string> written) const {
    GenerateResult r;
    r.plugin_id = meta().id;
    r.output_dir = out.string();
    r.files_written = std::move(written);
    r.duration_ms = 987654;  // the handlers must replace it
    r.success = true;
    return r;
  }

  PluginResult<GenerateResult> generate(const JsonValue& payload, const std::filesystem::path& out) const override {
    ++generate_calls;
    scopes.push_back(GenerateScope::app());
    return on_generate(payload, out, GenerateScope::app());
  }
  ValidationResult validate(const JsonValue&) const override { return verdict; }
  PluginResult<PathList> preview_files(const JsonValue&) const override { return PathList{}; }
  PluginResult<GenerateResult> generate_scoped(const JsonValue& payload, const std::filesystem::path& out,
                                               const GenerateScope& scope) const override {
    ++generate_calls;
    scopes.push_back(scope);
    return on_generate(payload, out, scope);
  }
  PluginResult<PathList> generate_shared_files(const JsonValue&, const std::filesystem::path&) const override {
    return PathList{};
  }
  PluginResult<PathList> generate_app_files(const JsonValue&, const std::filesystem::path&) const override {
    return PathList{};
  }
  PluginResult<PathList> generate_page_files(const JsonValue&, const JsonValue&,
                                             const std::filesystem::path&) const override {
    return PathList{};
  }
  PluginResult<GenerateResult> init(const JsonValue& payload, const std::filesystem::path& out) const override {
    ++init_calls;
    return on_init(payload, out, GenerateScope::app());
  }
  bool supports_init() const override { return init_supported; }
  PluginResult<PathList> preview_files_scoped(const JsonValue&, const GenerateScope&) const override {
    return PathList{};
  }
};

}  // namespace mivora::test_support
