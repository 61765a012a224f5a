// `plugins list`, `inspect` and `scaffold` as a user runs them.

#include <gtest/gtest.h>

#include <string>

#include "../support/run_program.h"
#include "../support/text.h"

namespace mivora::test_support {
namespace {

namespace fs = std::filesystem;

// The exact standard output of a successful scaffold of demo-plugin into plugins/demo-plugin. It
// is compared whole, so any change to the box's width, its border characters or its wording breaks
// the first scaffold test.
const std::string SCAFFOLD_BOX =
    "╭── Plugin Scaffold ─────────────────────────╮\n"
    "│ Plugin scaffold created successfully       │\n"
    "│ ID        : demo-plugin                    │\n"
    "│ Class     : DemoPluginGenerator            │\n"
    "│ Directory : plugins/demo-plugin            │\n"
    "│                                            │\n"
    "│ Next steps:                                │\n"
    "│   1. Edit plugin.json — customize metadata │\n"
    "│   2. Add templates in templates/           │\n"
    "╰────────────────────────────────────────────╯\n";

// The whole plugin.json written for demo-plugin, byte for byte: two-space indent, keys in this
// order, and no newline after the closing brace. The name and generatorClass come from the id, as
// the next tests show.
const std::string DEMO_PLUGIN_JSON = R"({
  "id": "demo-plugin",
  "name": "Demo Plugin",
  "version": "0.1.0",
  "description": "Plugin demo-plugin — description goes here",
  "author": "Mivora",
  "minEngineVersion": "1.0.0",
  "capabilities": {
    "auth": false,
    "multiPage": true,
    "fieldRows": true,
    "fieldTypes": [
      "text",
      "textarea",
      "number",
      "checkbox",
      "select",
      "date",
      "timestamp",
      "time"
    ],
    "features": [
      "enableSearch",
      "enableExport",
      "enableStatusFilter"
    ]
  },
  "entrypoint": "generator.js",
  "generatorClass": "DemoPluginGenerator"
})";

// The scaffold runs into a fresh folder, and its standard output, standard error, plugin.json,
// template placeholder and assets folder are checked. A second run into the same folder must then
// be refused.
TEST(PluginsScaffold, WritesTheFolderAndPrintsItsBox) {
  TempDir dir;
  RunResult r =
      run_program({"plugins", "scaffold", "--id", "demo-plugin", "-o", "plugins/demo-plugin"}, {.cwd = dir.path()});
  EXPECT_EQ(r.exit_code, 0);
  EXPECT_EQ(r.out, SCAFFOLD_BOX);
  EXPECT_EQ(r.err, "");

  // The -o path was relative, so the plugin lands under the run's working folder.
  const fs::path plugin = dir.path() / "plugins" / "demo-plugin";
  EXPECT_EQ(read_file(plugin / "plugin.json"), DEMO_PLUGIN_JSON);
  EXPECT_EQ(read_file(plugin / "templates" / "page.html.j2"),
            "<!-- Sample template placeholder -->\n<h1>{{ page.pageTitle }}</h1>\n");
  EXPECT_TRUE(fs::is_directory(plugin / "assets"));
  // is_empty on a folder holds only when it has no entries, so the scaffold must create assets and
  // put nothing in it.
  EXPECT_TRUE(fs::is_empty(plugin / "assets"));

  // A second run into the same folder is refused and changes nothing.
  dir.write("plugins/demo-plugin/plugin.json", "{}");
  // Replacing plugin.json with "{}" first lets the later read prove the refused run did not
  // rewrite the file. Rewriting it with the same scaffold content would otherwise look unchanged.
  RunResult again =
      run_program({"plugins", "scaffold", "--id", "demo-plugin", "-o", "plugins/demo-plugin"}, {.cwd = dir.path()});
  EXPECT_EQ(again.exit_code, 1);
  EXPECT_EQ(again.out, "");
  // This refusal has no "ERROR: " prefix, unlike the other failures here, and it names the folder
  // as given on the command line.
  EXPECT_EQ(again.err, "Directory already exists: plugins/demo-plugin\n");
  EXPECT_EQ(read_file(plugin / "plugin.json"), "{}");
}

// The id is split at each '-'; each piece gets its first letter upper-cased. The name joins the
// pieces with spaces, and the class joins them with nothing and adds "Generator". Trace "a--b":
// pieces "a", "" and "b" give name "A  B", with two spaces, and class "ABGenerator". '_' is no
// separator, so "my_plugin" stays one piece.
TEST(PluginsScaffold, NamesComeFromTheIdPieces) {
  struct Case {
    std::string id;
    std::string name;
    std::string generator_class;
  };
  const Case cases[] = {
      {"my-cool-plugin", "My Cool Plugin", "MyCoolPluginGenerator"},
      {"my_plugin", "My_plugin", "My_pluginGenerator"},
      {"a--b", "A  B", "ABGenerator"},
      {"ßeta-x", "SSeta X", "SSetaXGenerator"},  // full upper-case mapping: one letter, two out
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    TempDir dir;
    RunResult r = run_program({"plugins", "scaffold", "--id", c.id, "-o", "out"}, {.cwd = dir.path()});
    ASSERT_EQ(r.exit_code, 0) << r.err;
    std::string json = read_file(dir.path() / "out" / "plugin.json");
    // Each value is searched with its quotes and the following comma, or the closing "\n}" for
    // generatorClass. A value that is only a prefix cannot match, and generatorClass must be the
    // file's last key.
    EXPECT_NE(json.find("\"name\": \"" + c.name + "\","), std::string::npos) << json;
    EXPECT_NE(json.find("\"generatorClass\": \"" + c.generator_class + "\"\n}"), std::string::npos) << json;
    EXPECT_NE(json.find("\"id\": \"" + c.id + "\","), std::string::npos) << json;
  }
}

// An -o path that names an existing regular file slips past the "Directory already exists" check.
// The run still fails later with an "ERROR: " line.
TEST(PluginsScaffold, ExistingFileIsNoRefusalButFailsAsAnOsError) {
  TempDir dir;
  dir.write("taken", "a file");
  RunResult r = run_program({"plugins", "scaffold", "--id", "x", "-o", "taken"}, {.cwd = dir.path()});
  EXPECT_EQ(r.exit_code, 1);
  EXPECT_EQ(r.out, "");
  // rfind from position 0 matches only at the start, so this is a starts-with test.
  EXPECT_EQ(r.err.rfind("ERROR: ", 0), 0u) << r.err;
  EXPECT_EQ(r.err.find("Directory already exists"), std::string::npos);
}

TEST(PluginsInspect, PrintsTheMetadataBox) {
  // --plugins-dir comes before the inspect subcommand and names a folder called absent. The
  // built-in vanilla-js-auth is still found, and its box lists keys in this fixed order, with
  // capabilities, entrypoint and generatorClass empty.
  RunResult r = run_program({"plugins", "--plugins-dir", "absent", "inspect", "--plugin", "vanilla-js-auth"});
  EXPECT_EQ(r.exit_code, 0);
  EXPECT_EQ(r.err, "");
  EXPECT_EQ(r.out,
            "╭── Plugin: vanilla-js-auth ───╮\n"
            "│ {                            │\n"
            "│   \"id\": \"vanilla-js-auth\",   │\n"
            "│   \"name\": \"Vanilla JS Auth\", │\n"
            "│   \"version\": \"1.2.0\",        │\n"
            "│   \"capabilities\": {},        │\n"
            "│   \"entrypoint\": \"\",          │\n"
            "│   \"generatorClass\": \"\",      │\n"
            "│   \"author\": \"Mivora\"         │\n"
            "│ }                            │\n"
            "╰──────────────────────────────╯\n");
}

// The keys are given out of order. The box prints the declared keys first and puts any other key,
// here minEngineVersion, after generatorClass. A null description is dropped, and author, absent
// from the file, is not printed.
TEST(PluginsInspect, ExternalPluginShowsItsExtraKeysLast) {
  TempDir dir;
  dir.write("plugins/demo/templates/.keep", "");
  dir.write(
      "plugins/demo/plugin.json",
      R"({"minEngineVersion": "1.0.0", "id": "demo", "name": "Demo", "version": "0.1.0", "capabilities": {"auth": "optional"},)"
      R"( "entrypoint": "g.js", "generatorClass": "DemoGenerator", "description": null})");
  RunResult r = run_program({"plugins", "inspect", "--plugin", "demo"}, {.cwd = dir.path()});
  EXPECT_EQ(r.exit_code, 0) << r.err;
  // The trailing comma after DemoGenerator shows that another key follows generatorClass.
  const auto declared_last = r.out.find("\"generatorClass\": \"DemoGenerator\",");
  const auto extra = r.out.find("\"minEngineVersion\": \"1.0.0\"");
  ASSERT_NE(declared_last, std::string::npos) << r.out;
  ASSERT_NE(extra, std::string::npos) << r.out;
  EXPECT_LT(declared_last, extra);
  EXPECT_EQ(r.out.find("description"), std::string::npos);
  EXPECT_EQ(r.out.find("author"), std::string::npos);
}

TEST(PluginsInspect, UnknownIdIsAnError) {
  RunResult r = run_program({"plugins", "inspect", "--plugin", "nope"});
  EXPECT_EQ(r.exit_code, 1);
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(r.err, "ERROR: Plugin 'nope' is not found in the registry\n");
}

// The plugins folder gets three plugins: one scaffolded, one missing its required fields, and one
// whose auth is the string "optional".
TEST(PluginsList, ShowsBuiltinsThenFolderPluginsAndSkipsBrokenOnes) {
  TempDir dir;
  ASSERT_EQ(
      run_program({"plugins", "scaffold", "--id", "demo-plugin", "-o", "plugins/demo-plugin"}, {.cwd = dir.path()})
          .exit_code,
      0);
  dir.write("plugins/broken/templates/page.html.j2", "");
  dir.write("plugins/broken/plugin.json", R"({"id": "broken", "name": "Broken"})");
  dir.write("plugins/optional-auth/templates/.keep", "");
  dir.write("plugins/optional-auth/plugin.json",
            R"({"id": "optional-auth", "name": "Optional", "version": "2.0.0", "capabilities": {"auth": "optional"},)"
            R"( "entrypoint": "", "generatorClass": ""})");

  // The plugins folder in the current folder is found without being named.
  RunResult r = run_program({"plugins", "list"}, {.cwd = dir.path()});
  EXPECT_EQ(r.exit_code, 0);
  // The warning names every missing required field, joined by "; ", and list still exits 0.
  EXPECT_EQ(r.err,
            "[WARN] Plugin 'broken' was skipped — validation failed: plugin.json: required field 'version' is not "
            "defined; plugin.json: required field 'capabilities' is not defined; plugin.json: required field "
            "'entrypoint' is not defined; plugin.json: required field 'generatorClass' is not defined\n");
  EXPECT_EQ(r.out.rfind("Available Plugins\n", 0), 0u) << r.out;
  // Rows are matched as fragments. Columns are separated by ┆ and padded to width, and auth shows
  // "No" for false and "Optional" for the string.
  for (const char* row : {"│ vanilla-js-basic ", "│ vanilla-js-auth ", "│ vanilla-js-custom ",
                          "│ demo-plugin       ┆ Demo Plugin       ┆ 0.1.0   ┆ No       ┆ Plugin demo-plugin — "
                          "description goes here │",
                          "│ optional-auth     ┆ Optional          ┆ 2.0.0   ┆ Optional ┆"}) {
    EXPECT_NE(r.out.find(row), std::string::npos) << row << "\n" << r.out;
  }
  // The built-ins come first, in their fixed order.
  EXPECT_TRUE(in_order(r.out, {"vanilla-js-basic", "vanilla-js-auth", "vanilla-js-custom", "demo-plugin"}));
}

// The built-in plugins travel inside the program, and their sources are not in a folder the
// program takes for external plugins: run from the source tree, it has nothing to warn about.
TEST(PluginsList, FromTheRepositoryRootWarnsOfNothing) {
  // The working folder is MD_SOURCE_DIR. An empty standard error means no folder found there drew
  // a warning.
  RunResult r = run_program({"plugins", "list"}, {.cwd = MD_SOURCE_DIR});
  EXPECT_EQ(r.exit_code, 0);
  EXPECT_EQ(r.err, "");
  for (const char* id : {"│ vanilla-js-basic ", "│ vanilla-js-auth ", "│ vanilla-js-custom "})
    EXPECT_NE(r.out.find(id), std::string::npos) << id << "\n" << r.out;
}

TEST(PluginsList, EnvironmentVariableNamesThePluginsFolder) {
  TempDir dir;
  ASSERT_EQ(
      run_program({"plugins", "scaffold", "--id", "elsewhere", "-o", "shelf/elsewhere"}, {.cwd = dir.path()}).exit_code,
      0);
  // No working folder is given, so the plugin named elsewhere can only be found through
  // MIVORA_DEDADIZA_PLUGINS_DIR pointing at shelf.
  RunResult r =
      run_program({"plugins", "list"}, {.env = {{"MIVORA_DEDADIZA_PLUGINS_DIR", (dir.path() / "shelf").string()}}});
  EXPECT_EQ(r.exit_code, 0);
  EXPECT_NE(r.out.find("│ elsewhere "), std::string::npos) << r.out;
}

}  // namespace
}  // namespace mivora::test_support
