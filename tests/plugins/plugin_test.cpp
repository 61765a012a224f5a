/*
 * Tests plugin helpers that sit outside any one plugin. archive_page_files moves a page's html
 * file and then its script aside under numbered archive names, and stops at the first refused
 * name. plugin_error_message turns plugin errors into text. TemplatePlugin refuses every
 * generation call but accepts any payload in validate.
 */
#include "plugins/plugin.h"

#include <gtest/gtest.h>

#include "../support/files.h"
#include "plugins/template_plugin.h"

namespace mivora {

using test_support::TempDir;
using test_support::write_file;
namespace fs = std::filesystem;

TEST(ArchivePageFiles, PageFileBeforeScript) {
  TempDir tmp;
  // With neither file present, nothing is archived, and the result is an empty list, not an error.
  auto none = archive_page_files(tmp.path(), "orders");
  ASSERT_TRUE(none.has_value());
  EXPECT_TRUE(none->empty());

  write_file(tmp.path() / "js" / "orders.js");
  EXPECT_EQ(*archive_page_files(tmp.path(), "orders"), (PathList{"js/orders.js.archive.000"}));

  write_file(tmp.path() / "orders.html");
  write_file(tmp.path() / "js" / "orders.js");
  // Numbers count per file: the html gets .000, while the script gets .001 because
  // js/orders.js.archive.000 already exists.
  EXPECT_EQ(*archive_page_files(tmp.path(), "orders"),
            (PathList{"orders.html.archive.000", "js/orders.js.archive.001"}));
}

TEST(ArchivePageFiles, FirstFailureStopsBeforeTheScript) {
  TempDir tmp;
  fs::create_directories(tmp.path() / "pages" / "js");
  write_file(tmp.path() / "pages" / "js" / "x.js");
  // "../x.html" is refused by the guard; "js/../x.js" must then not be tried.
  auto r = archive_page_files(tmp.path() / "pages", "../x");
  ASSERT_FALSE(r.has_value());
  // The guard rejects the html name first, and the message quotes that full name.
  EXPECT_EQ(r.error().message(), "invalid filename '../x.html': must not contain '..' (path traversal blocked)");
  // The script is still in place, so nothing was archived after the failure.
  EXPECT_TRUE(fs::exists(tmp.path() / "pages" / "js" / "x.js"));
}

TEST(PluginErrors, PageNotFoundReadsThroughTheMessage) {
  // A page-not-found error reads through the load-error wording, naming the plugin and then the
  // page.
  EXPECT_EQ(plugin_error_message(page_not_found_error("vanilla-js-basic", "orders")),
            "Failed to load plugin 'vanilla-js-basic': page 'orders' not found in payload");
}

TEST(TemplatePlugin, EveryGenerationOperationRefuses) {
  PluginMeta meta;
  meta.id = "demo";
  TempDir tmp;
  const fs::path out = tmp.path() / "out";
  TemplatePlugin plugin(meta, tmp.path() / "demo");
  const JsonValue payload = JsonObject{};
  const GenerateScope scope = GenerateScope::app();

  // Records a failure if a result succeeded, and otherwise returns the error text, so each check
  // below fits on one line.
  auto message = [](const auto& result) {
    EXPECT_FALSE(result.has_value());
    return result.has_value() ? std::string() : plugin_error_message(result.error());
  };
  const std::string prefix = "Failed to load plugin 'demo': ";
  EXPECT_EQ(message(plugin.generate(payload, out)), prefix + "TemplatePlugin generate() not yet implemented");
  EXPECT_EQ(message(plugin.preview_files(payload)), prefix + "Plugin does not implement preview_files()");
  EXPECT_EQ(message(plugin.generate_scoped(payload, out, scope)),
            prefix + "Plugin does not implement generate_scoped()");
  EXPECT_EQ(message(plugin.generate_shared_files(payload, out)),
            prefix + "Plugin does not implement generate_shared_files()");
  EXPECT_EQ(message(plugin.generate_app_files(payload, out)),
            prefix + "Plugin does not implement generate_app_files()");
  EXPECT_EQ(message(plugin.generate_page_files(payload, payload, out)),
            prefix + "Plugin does not implement generate_page_files()");
  EXPECT_EQ(message(plugin.preview_files_scoped(payload, scope)),
            prefix + "Plugin does not implement preview_files_scoped()");
  EXPECT_EQ(message(plugin.init(payload, out)), prefix + "This plugin does not yet support the init feature");
  EXPECT_FALSE(plugin.supports_init());
  // No refused call created the output folder.
  EXPECT_FALSE(fs::exists(out));

  ValidationResult v = plugin.validate(payload);
  EXPECT_TRUE(v.is_valid);
  EXPECT_TRUE(v.errors.empty());
  EXPECT_TRUE(v.warnings.empty());
}

}  // namespace mivora
