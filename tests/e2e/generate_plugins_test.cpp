// `generate` against real plugins end to end: an external plugin scaffolded by the program
// itself, and a project manifest that pins another plugin.

#include <gtest/gtest.h>

#include "run_helper.h"

namespace mivora::test {
namespace {

const std::string PAYLOAD =
    R"({"appConfig":{"appName":"Shop","appCode":"shop","plugin":"demo-plugin","apiBaseUrl":"http://x/api"},)"
    R"("pages":[{"pageId":"orders","pageTitle":"Orders","primaryKey":"id","displayField":"code","apiPath":"orders",)"
    R"("fields":[{"name":"code","type":"text","label":"Code"}]}]})";

TEST(GeneratePlugins, ScaffoldedExternalPluginPassesTheChecksThenFailsToGenerate) {
  TempDir dir;
  dir.write("app.json", PAYLOAD);
  RunResult scaffold =
      run_program({"plugins", "scaffold", "--id", "demo-plugin", "-o", "plugins/demo-plugin"}, {.cwd = dir.path()});
  ASSERT_EQ(scaffold.exit_code, 0) << scaffold.err;

  RunResult whole = run_program({"--plugins-dir", "plugins", "generate", "-p", "app.json", "-o", "out"},
                                {.cwd = dir.path()});
  EXPECT_EQ(whole.exit_code, 1);
  EXPECT_EQ(whole.out, "");
  EXPECT_EQ(whole.err, "ERROR: Failed to load plugin 'demo-plugin': TemplatePlugin generate() not yet implemented\n");
  EXPECT_TRUE(std::filesystem::is_directory(dir.path() / "out"));  // created before the plugin ran; it stays

  // One page: the plugin's failure wins and no manifest is written.
  RunResult page = run_program({"--plugins-dir", "plugins", "generate", "-p", "app.json", "-o", "page-out", "--scope",
                                "form", "--page", "orders"},
                               {.cwd = dir.path()});
  EXPECT_EQ(page.exit_code, 1);
  EXPECT_EQ(page.err, "ERROR: Failed to load plugin 'demo-plugin': Plugin does not implement generate_scoped()\n");
  EXPECT_FALSE(std::filesystem::exists(dir.path() / "page-out/.mivora-dedadiza-manifest.json"));
}

TEST(GeneratePlugins, ManifestOfAnotherPluginIsLeftByteForByte) {
  TempDir dir;
  dir.write("app.json", PAYLOAD);
  const std::string manifest =
      "{\n  \"version\": \"1.0.0\",\n  \"pluginId\": \"vanilla-js-auth\",\n  \"appConfig\": {},\n"
      "  \"generatedPages\": [],\n  \"sharedFilesGeneratedAt\": null,\n"
      "  \"createdAt\": \"2024-01-01T00:00:00Z\",\n  \"updatedAt\": \"2024-01-01T00:00:00Z\"\n}";
  std::filesystem::path file = dir.write("out/.mivora-dedadiza-manifest.json", manifest);
  auto before_time = std::filesystem::last_write_time(file);

  RunResult r = run_program({"generate", "-p", "app.json", "-o", "out", "--scope", "form", "--page", "orders",
                             "--plugin", "vanilla-js-basic"},
                            {.cwd = dir.path()});
  EXPECT_EQ(r.exit_code, 1);
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(r.err,
            "ERROR: Plugin 'vanilla-js-basic' does not match the project manifest which is using plugin "
            "'vanilla-js-auth'. All generate operations within a single project must use the same plugin.\n");
  EXPECT_EQ(read_file(file), manifest);
  EXPECT_EQ(std::filesystem::last_write_time(file), before_time);
  std::size_t entries = 0;
  for (auto it = std::filesystem::directory_iterator(dir.path() / "out"); it != std::filesystem::directory_iterator();
       ++it) {
    ++entries;
  }
  EXPECT_EQ(entries, 1u);  // nothing generated beside it
}

TEST(GeneratePlugins, SinglePageRunGoesIntoAnExistingFolderWithoutOverwrite) {
  TempDir dir;
  dir.write("app.json", PAYLOAD);
  dir.write("out/keep.txt", "mine");
  RunResult r = run_program({"generate", "-p", "app.json", "-o", "out", "--scope", "form", "--page", "orders",
                             "--plugin", "vanilla-js-basic"},
                            {.cwd = dir.path()});
  // Past the existing-folder check: it ends at the plugin, not at the refusal.
  EXPECT_EQ(r.err.find("Output directory already exists"), std::string::npos) << r.err;
  EXPECT_EQ(read_file(dir.path() / "out/keep.txt"), "mine");
}

TEST(GeneratePlugins, FormScopeValidatesThePage) {
  TempDir dir;
  dir.write("app.json", PAYLOAD);
  RunResult r = run_program({"generate", "-p", "app.json", "-o", "out", "--scope", "form", "--page", "nope"},
                            {.cwd = dir.path()});
  EXPECT_EQ(r.exit_code, 1);
  EXPECT_TRUE(r.out.starts_with("╭── Mivora Dedadiza Generate ──╮\n│ Generate failed ")) << r.out;
  EXPECT_NE(r.out.find("  ERROR: "), std::string::npos);
  EXPECT_FALSE(std::filesystem::exists(dir.path() / "out"));
}

}  // namespace
}  // namespace mivora::test
