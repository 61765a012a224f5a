/*
 * Tests FilePlan, which collects files to render and embedded folders to copy under an output
 * folder. `paths()` lists the relative targets without rendering anything. `run()` writes them in
 * order and returns the same list. Any failure there comes back as the plugin's own load error.
 */
#include "plugins/file_plan.h"

#include <gtest/gtest.h>

#include "../output/temp_dir.h"
#include "embedded/test_plugins_assets.h"
#include "plugins/template_plugin.h"

namespace mivora {

using testing::read_file;
using testing::TempDir;
namespace fs = std::filesystem;

namespace {

// The id "demo" is the name every error below is attributed to.
TemplatePlugin demo_plugin() {
  PluginMeta meta;
  meta.id = "demo";
  return TemplatePlugin(meta, "demo");
}

}  // namespace

TEST(FilePlan, PreviewListsExactlyWhatARunWrites) {
  int rendered = 0;
  FilePlan plan;
  plan.add_file("index.html", [&]() -> PluginResult<std::string> { ++rendered; return std::string("<html>"); })
      .add_embedded_dir(*embedded::test_plugins_assets().find_folder("css"), "assets/css", "copy assets/css failed: {}")
      .add_file("js\\app.js", [] { return PluginResult<std::string>(std::string("app();")); });

  // The backslash in "js\\app.js" becomes "/". The embedded css folder adds each of its files
  // under assets/css, including the nested sub folder.
  const PathList expected = {"index.html", "assets/css/empty.txt", "assets/css/site.css", "assets/css/sub/deep.txt",
                             "js/app.js"};
  EXPECT_EQ(plan.paths(), expected);
  // Render callbacks run only inside `run()`.
  EXPECT_EQ(rendered, 0);  // listing renders nothing

  TempDir tmp;
  auto written = plan.run(tmp.path(), demo_plugin());
  ASSERT_TRUE(written.has_value()) << plugin_error_message(written.error());
  EXPECT_EQ(*written, expected);
  EXPECT_EQ(read_file(tmp.path() / "js" / "app.js"), "app();");
  EXPECT_EQ(read_file(tmp.path() / "assets" / "css" / "sub" / "deep.txt"), "deep\n");
}

TEST(FilePlan, FailuresBecomeThePluginsOwnErrors) {
  TempDir tmp;
  auto plugin = demo_plugin();

  FilePlan refused;
  // A ".." target is refused at write time, and the write error is wrapped with the plugin name.
  refused.add_file("../x.html", [] { return PluginResult<std::string>(std::string()); });
  auto r = refused.run(tmp.path(), plugin);
  ASSERT_FALSE(r.has_value());
  EXPECT_EQ(plugin_error_message(r.error()),
            "Failed to load plugin 'demo': write '../x.html' failed: invalid filename '../x.html': must not contain "
            "'..' (path traversal blocked)");

  FilePlan render_fails;
  bool later_ran = false;
  render_fails.add_file("a.html", [] { return PluginResult<std::string>(unexpected(load_failed("demo", "render 'a.html.j2' failed: boom"))); })
      .add_file("b.html", [&] { later_ran = true; return PluginResult<std::string>(std::string()); });
  auto f = render_fails.run(tmp.path(), plugin);
  ASSERT_FALSE(f.has_value());
  EXPECT_EQ(plugin_error_message(f.error()), "Failed to load plugin 'demo': render 'a.html.j2' failed: boom");
  // The first render failure stops the run, so b.html's renderer is never called.
  EXPECT_FALSE(later_ran);

  testing::touch(tmp.path() / "assets", "a file where a folder must go");
  FilePlan copy_fails;
  copy_fails.add_embedded_dir(embedded::test_plugins_assets(), "assets", "copy embedded assets failed: {}");
  auto c = copy_fails.run(tmp.path(), plugin);
  ASSERT_FALSE(c.has_value());
  // A plain file at "assets" blocks the copy. Only the prefix built from the message format is
  // compared.
  EXPECT_EQ(plugin_error_message(c.error()).rfind("Failed to load plugin 'demo': copy embedded assets failed: ", 0), 0u);
}

}  // namespace mivora
