/*
 * Tests how a plugin registry is built from a plugins folder. The three built-in plugins come
 * first in a fixed order, and each valid external plugin folder is appended after them. A broken,
 * unreadable or conflicting folder is skipped, with one warning line written to the stream given
 * to build_plugin_registry. The helpers capture that stream next to the registry and list ids in
 * registry order. FailingLook makes a status look on one path fail, so read errors can be tested.
 * choose_plugins_dir is checked for its precedence: a given folder, then the first existing
 * candidate, then the last candidate formed.
 */
#include "plugins/registry/plugin_registry.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdint>

#include <sstream>

#include "../support/failing_look.h"
#include "../support/files.h"
#include "json/json_writer.h"
#include "plugins/plugins_dir.h"

namespace mivora {

using test_support::TempDir;
using test_support::write_file;
namespace fs = std::filesystem;

namespace {

// Expected built-in ids in the order list_plugins returns them, so comparing against this array
// checks both the count of three and the order.
const char* const BUILTIN_IDS[] = {"vanilla-js-basic", "vanilla-js-auth", "vanilla-js-custom"};

// Builds a plugin.json text with every required field. `more` is spliced in before the closing
// brace, so it must start with a comma: plugin_json("demo", R"(, "x": 1)") ends in
// "generatorClass": "DemoGenerator", "x": 1}.
std::string plugin_json(const std::string& id, const std::string& more = "") {
  return R"({"id": ")" + id +
         R"(", "name": "Demo", "version": "0.1.0", "capabilities": {}, )"
         R"("entrypoint": "generator.py", "generatorClass": "DemoGenerator")" +
         more + "}";
}

void make_plugin(const fs::path& folder, const std::string& json) {
  fs::create_directories(folder / "templates");
  write_file(folder / "plugin.json", json);
}

// Keeps the ids in list order, so equality checks also check ordering.
std::vector<std::string> ids(const PluginRegistry& r) {
  std::vector<std::string> out;
  for (const PluginMeta& m : list_plugins(r)) out.push_back(m.id);
  return out;
}

// Pairs the registry with everything written to the warning stream during the build, so a test can
// unpack both with a structured binding.
struct Built {
  PluginRegistry registry;
  std::string warnings;
};

// Warnings are collected in a string stream. The registry is moved into the returned pair together
// with the captured text.
Built build(const fs::path& dir) {
  std::ostringstream warnings;
  PluginRegistry r = build_plugin_registry(dir, warnings);
  return {std::move(r), warnings.str()};
}

}  // namespace

TEST(PluginRegistry, MissingFolderHoldsTheBuiltinsOnly) {
  TempDir tmp;
  auto [registry, warnings] = build(tmp.path() / "absent");
  // The registry keeps the requested folder even when it does not exist.
  EXPECT_EQ(registry.plugins_dir(), tmp.path() / "absent");
  EXPECT_EQ(ids(registry), (std::vector<std::string>(std::begin(BUILTIN_IDS), std::end(BUILTIN_IDS))));
  // A folder that does not exist produces no warning. Only broken or unreadable entries warn.
  EXPECT_EQ(warnings, "");

  // A file given as the folder is no folder either, and nothing falls back.
  write_file(tmp.path() / "file");
  // A count of three means only the built-ins: the path that names a file is not scanned for
  // plugins.
  EXPECT_EQ(build(tmp.path() / "file").registry.plugins().size(), 3u);
}

TEST(PluginRegistry, BuiltinAnswers) {
  TempDir tmp;
  auto [registry, warnings] = build(tmp.path());
  const auto metas = list_plugins(registry);
  ASSERT_EQ(metas.size(), 3u);
  // Entries follow the built-in order: index 1 is auth and index 2 is custom.
  EXPECT_EQ(metas[1].name, "Vanilla JS Auth");
  EXPECT_EQ(metas[1].version, "1.2.0");
  EXPECT_EQ(metas[2].name, "Vanilla JS Custom");

  // Among the built-ins only auth and custom report init support. An unknown id gives false rather
  // than an error.
  EXPECT_FALSE(plugin_supports_init(registry, "vanilla-js-basic"));
  EXPECT_TRUE(plugin_supports_init(registry, "vanilla-js-auth"));
  EXPECT_TRUE(plugin_supports_init(registry, "vanilla-js-custom"));
  EXPECT_FALSE(plugin_supports_init(registry, "nope"));

  // Lookup compares ids case-sensitively, so the same id in other case is not found and yields an
  // error value.
  auto wrong_case = get_plugin(registry, "Vanilla-JS-Basic");
  ASSERT_FALSE(wrong_case.has_value());
  EXPECT_EQ(plugin_error_message(wrong_case.error()), "Plugin 'Vanilla-JS-Basic' is not found in the registry");

  // The registry hands out the working basic plugin, which creates no projects.
  auto basic = get_plugin(registry, "vanilla-js-basic");
  ASSERT_TRUE(basic.has_value());
  // An empty JSON object is enough payload for the basic plugin to list its four paths in the
  // order shown.
  auto preview = (*basic)->preview_files(JsonObject{});
  ASSERT_TRUE(preview.has_value());
  EXPECT_EQ(*preview, (std::vector<std::string>{"js/common.js", "css/global-list.css", "index.html", "app-start.bat"}));
  // init fails with the load-error wording, and the message carries the plugin id.
  EXPECT_EQ(plugin_error_message((*basic)->init(JsonObject{}, tmp.path()).error()),
            "Failed to load plugin 'vanilla-js-basic': This plugin does not yet support the init feature");
}

TEST(PluginRegistry, ValidExternalPluginIsRegisteredAfterTheBuiltins) {
  TempDir tmp;
  // minEngineVersion is optional: adding it must not warn, and it must survive into the plugin's
  // meta.
  make_plugin(tmp.path() / "demo", plugin_json("demo", R"(, "minEngineVersion": "1.0.0")"));
  auto [registry, warnings] = build(tmp.path());
  EXPECT_EQ(warnings, "");
  // External plugins are appended after the three built-ins.
  EXPECT_EQ(ids(registry),
            (std::vector<std::string>{"vanilla-js-basic", "vanilla-js-auth", "vanilla-js-custom", "demo"}));
  auto demo = get_plugin(registry, "demo");
  ASSERT_TRUE(demo.has_value());
  // Serialized meta keeps the fields in the same order as plugin.json, writes empty capabilities
  // as {}, and puts the optional minEngineVersion last.
  EXPECT_EQ(to_json(plugin_meta_to_json((*demo)->meta())),
            R"({"id":"demo","name":"Demo","version":"0.1.0","capabilities":{},"entrypoint":"generator.py",)"
            R"("generatorClass":"DemoGenerator","minEngineVersion":"1.0.0"})");
  // An external template plugin does not support init.
  EXPECT_FALSE(plugin_supports_init(registry, "demo"));
}

TEST(PluginRegistry, BrokenFoldersAreSkippedWithOneLineEach) {
  // Each case builds one broken folder named demo and expects exactly one warning line, trailing
  // newline included.
  struct Case {
    const char* what;
    std::function<void(const fs::path&)> make;  // builds the folder "demo"
    std::string warning;
  };
  // Shared start of every skip warning. The rest names the stage: "validation failed" for layout
  // and content checks, "failed to load" for type and duplicate errors found while decoding the
  // metadata.
  const std::string skipped = "[WARN] Plugin 'demo' was skipped — ";
  const Case cases[] = {
      {"empty folder", [](const fs::path& d) { fs::create_directories(d); },
       skipped +
           "validation failed: Required file is not found: plugin.json; Required directory is not found: templates/\n"},
      {"plugin.json is a folder",
       [](const fs::path& d) {
         // A directory named plugin.json counts as a missing file. Because templates exists, only
         // one message follows.
         fs::create_directories(d / "plugin.json");
         fs::create_directories(d / "templates");
       },
       skipped + "validation failed: Required file is not found: plugin.json\n"},
      {"plugin.json is a FIFO",
       [](const fs::path& d) {
         fs::create_directories(d / "templates");
         // Opening a FIFO for reading blocks until a writer appears, so validation must refuse it
         // by file type, not try to read it.
         ASSERT_EQ(::mkfifo((d / "plugin.json").c_str(), 0600), 0);
       },
       skipped + "validation failed: plugin.json: cannot be read — not a regular file\n"},
      {"plugin.json is /dev/zero behind a link",
       [](const fs::path& d) {
         fs::create_directories(d / "templates");
         // The link leads to a device that never reaches end of file. It is refused as not a
         // regular file.
         fs::create_symlink("/dev/zero", d / "plugin.json");
       },
       skipped + "validation failed: plugin.json: cannot be read — not a regular file\n"},
      {"plugin.json is a sparse file of gigabytes",
       [](const fs::path& d) {
         make_plugin(d, "");
         // 20 << 30 is 21474836480 bytes, far above the 1048576-byte limit. The size warning shows
         // that the size is checked before the contents are read.
         fs::resize_file(d / "plugin.json", std::uintmax_t{20} << 30);
       },
       skipped + "validation failed: plugin.json: cannot be read — larger than 1048576 bytes\n"},
      {"not valid UTF-8", [](const fs::path& d) { make_plugin(d, "{\"id\": \"\xff\"}"); },
       skipped + "validation failed: plugin.json: cannot be read — stream did not contain valid UTF-8\n"},
      {"not JSON", [](const fs::path& d) { make_plugin(d, "{\"id\": }"); },
       skipped + "validation failed: plugin.json: contains invalid JSON — expected value at line 1 column 8\n"},
      {"an array", [](const fs::path& d) { make_plugin(d, "[]"); },
       skipped + "validation failed: plugin.json: required field 'id' is not defined; plugin.json: required field "
                 "'name' is not defined; plugin.json: required field 'version' is not defined; plugin.json: required "
                 "field 'capabilities' is not defined; plugin.json: required field 'entrypoint' is not defined; "
                 "plugin.json: required field 'generatorClass' is not defined\n"},
      {"id of another plugin", [](const fs::path& d) { make_plugin(d, plugin_json("other")); },
       skipped + "validation failed: plugin.json: id 'other' does not match the directory name 'demo'\n"},
      {"id is a number",
       [](const fs::path& d) {
         // An integer id passes the validation stage and only fails typed decoding, so the warning
         // comes from the load stage and gives the decoder's position.
         make_plugin(
             d,
             R"({"id": 5, "name": "D", "version": "1", "capabilities": {}, "entrypoint": "", "generatorClass": ""})");
       },
       skipped + "failed to load: Failed to load plugin 'demo': invalid plugin.json — invalid type: integer `5`, "
                 "expected a string at line 1 column 8\n"},
      {"name twice", [](const fs::path& d) { make_plugin(d, plugin_json("demo", R"(, "name": "Again")")); },
       skipped + "failed to load: Failed to load plugin 'demo': invalid plugin.json — duplicate field `name` at line 1 "
                 "column 142\n"},
  };
  // Each case gets its own TempDir. README.txt shows that a plain file next to plugin folders
  // produces no warning.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir tmp;
    write_file(tmp.path() / "README.txt", "plain files are ignored");
    c.make(tmp.path() / "demo");
    auto [registry, warnings] = build(tmp.path());
    EXPECT_EQ(warnings, c.warning);
    // Only the built-ins remain: a skipped folder registers nothing.
    EXPECT_EQ(registry.plugins().size(), 3u);
  }
}

// A status or a listing that cannot be read (a failing disk) is never taken for a plugin or a
// file that is not there: discovery goes on, and the warning says what could not be read.
TEST(PluginRegistry, WhatCannotBeReadIsSkippedWithItsError) {
  // failing is relative to the TempDir, and plugins is the expected total registry size.
  struct Case {
    std::string failing;  // the path whose first status look fails
    std::string warning;  // "{}" stands for the plugins folder
    std::size_t plugins;
  };
  const std::string eio = "Input/output error";
  const Case cases[] = {
      {"plugins", "[WARN] Plugins directory was skipped — I/O error at '{}': " + eio + "\n", 3},
      {"plugins/demo", "[WARN] Plugin 'demo' was skipped — I/O error at '{}/demo': " + eio + "\n", 3},
      {"plugins/demo/plugin.json",
       "[WARN] Plugin 'demo' was skipped — validation failed: plugin.json: cannot be read — " + eio + "\n", 3},
      {"plugins/demo/templates",
       "[WARN] Plugin 'demo' was skipped — validation failed: templates/: cannot be read — " + eio + "\n", 3},
      {"plugins/other", "", 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.failing);
    TempDir tmp;
    const fs::path plugins = tmp.path() / "plugins";
    make_plugin(plugins / "demo", plugin_json("demo"));
    // The fault is set up before the build, so the registry's own status looks meet it.
    test_support::FailingLook fault(FileLook::Status, c.failing, 0);
    auto [registry, warnings] = build(plugins);
    std::string warning = c.warning;
    // Replaces every {} with this case's plugins path, since each TempDir has a different
    // location.
    for (std::size_t at = warning.find("{}"); at != std::string::npos; at = warning.find("{}"))
      warning.replace(at, 2, plugins.string());
    EXPECT_EQ(warnings, warning);
    // A fault on the plugins folder or on anything under demo leaves only the built-ins.
    // plugins/other does not exist and is never looked at, so demo registers and the count is
    // four.
    EXPECT_EQ(registry.plugins().size(), c.plugins);
  }
}

TEST(PluginRegistry, EmptyIdIsNotComparedAndRegisters) {
  TempDir tmp;
  // An empty id is not compared with the folder name demo, so the plugin registers without warning
  // and is found under the empty id.
  make_plugin(tmp.path() / "demo", plugin_json(""));
  auto [registry, warnings] = build(tmp.path());
  EXPECT_EQ(warnings, "");
  EXPECT_TRUE(get_plugin(registry, "").has_value());
}

TEST(PluginRegistry, BuiltinIdsCannotBeTakenOver) {
  TempDir tmp;
  make_plugin(tmp.path() / "vanilla-js-auth", plugin_json("vanilla-js-auth"));
  auto [registry, warnings] = build(tmp.path());
  // A folder whose id equals a built-in id is skipped with its own warning.
  EXPECT_EQ(warnings, "[WARN] Plugin 'vanilla-js-auth' was skipped — ID conflicts with built-in plugin\n");
  // The built-in entry is kept: its name and its init support are the built-in's, not the
  // folder's.
  EXPECT_EQ((*get_plugin(registry, "vanilla-js-auth"))->meta().name, "Vanilla JS Auth");
  EXPECT_TRUE(plugin_supports_init(registry, "vanilla-js-auth"));
}

TEST(ChoosePluginsDir, GivenFolderThenFirstExistingCandidateThenLast) {
  TempDir tmp;
  const fs::path env = tmp.path() / "env";
  const fs::path exe = tmp.path() / "bin";
  const fs::path cwd = tmp.path() / "work";
  fs::create_directories(exe / "plugins");
  fs::create_directories(cwd / "plugins");

  // A given folder is returned as it is, without checking that it exists.
  EXPECT_EQ(choose_plugins_dir(fs::path("given"), {env.string(), exe, cwd}), fs::path("given"));
  // The environment's folder does not exist: the executable's folder wins.
  EXPECT_EQ(choose_plugins_dir(std::nullopt, {env.string(), exe, cwd}), exe / "plugins");
  fs::create_directories(env);
  // The environment value names the plugins folder itself, with nothing appended. Once it exists,
  // it comes before the executable's folder.
  EXPECT_EQ(choose_plugins_dir(std::nullopt, {env.string(), exe, cwd}), env);
  // Empty or non-UTF-8 values are no candidate at all.
  EXPECT_EQ(choose_plugins_dir(std::nullopt, {std::string(""), std::nullopt, cwd}), cwd / "plugins");
  // With no usable candidate at all, the result is the relative path plugins.
  EXPECT_EQ(choose_plugins_dir(std::nullopt, {std::string("\xff"), std::nullopt, std::nullopt}), fs::path("plugins"));
  // None exists: the last candidate formed.
  EXPECT_EQ(choose_plugins_dir(std::nullopt, {(tmp.path() / "x").string(), tmp.path() / "y", tmp.path() / "z"}),
            tmp.path() / "z" / "plugins");
  // When the other candidates are absent, the last one formed is the environment value itself.
  EXPECT_EQ(choose_plugins_dir(std::nullopt, {(tmp.path() / "x").string(), std::nullopt, std::nullopt}),
            tmp.path() / "x");
  // A candidate whose status cannot be read may be the plugins folder: it is taken, for the
  // discovery to warn that it cannot be read, rather than plugins being looked for elsewhere.
  test_support::FailingLook fault(FileLook::Status, (tmp.path() / "x").string(), 0);
  EXPECT_EQ(choose_plugins_dir(std::nullopt, {(tmp.path() / "x").string(), exe, cwd}), tmp.path() / "x");
  // fired() shows that the status look on x was actually made, so x was chosen because of the
  // failure and not because the look was skipped.
  EXPECT_TRUE(fault.fired());
}

}  // namespace mivora
