/*
 * Tests generate_form_scope, which generates a single page through a plugin and records it in the
 * project manifest. The fixture's payload lists "orders" twice and "items" once. Its scripted
 * plugin records every scope it is given and returns a fixed mix of the page's own files, files of
 * other pages and shared files. The tests check that the manifest keeps only the page's own files
 * and the first title for a duplicated id, and that a second run replaces an entry in place. They
 * also check that a plugin failure, another plugin's manifest or a missing page id leaves the
 * manifest as it was.
 */
#include "project/form_scope.h"

#include <gtest/gtest.h>

#include "../support/files.h"
#include "../support/scripted_plugin.h"
#include "cli/command_error.h"
#include "json/json_reader.h"
#include "json/json_writer.h"
#include "manifest/project_manifest.h"

namespace mivora::project {
namespace {

using test_support::ScriptedPlugin;

// Each test gets a fresh temporary folder and plugin, so calls and scopes recorded by the plugin
// start at zero.
class FormScope : public testing::Test {
 protected:
  void SetUp() override {
    auto parsed = parse_json(
        R"({"appConfig":{"appName":"Shop","plugin":"scripted"},"pages":[)"
        R"({"pageId":"orders","pageTitle":"Orders"},{"pageId":"items"},{"pageId":"orders","pageTitle":"Later"}]})");
    ASSERT_TRUE(parsed.has_value());
    payload_ = *parsed;
    // For page "orders" the plugin returns css/app.css, orders.html, js/orders.js,
    // orders-items.html, js/orders_list.js and index.html; only orders.html and js/orders.js
    // belong to the page, and only they reach the manifest. Without a page id the names are built
    // from "?".
    plugin_.on_generate = [this](const JsonValue&, const std::filesystem::path& out, const GenerateScope& scope) {
      std::string id = scope.page_id.value_or("?");
      return PluginResult<GenerateResult>(
          plugin_.success_result(out, {"css/app.css", id + ".html", "js/" + id + ".js", id + "-items.html",
                                       "js/" + id + "_list.js", "index.html"}));
    };
  }
  std::string manifest_text() const { return test_support::read_file(out_ / kManifestFileName); }
  // load_manifest's result has two layers, a failed load and an absent manifest, and both must
  // hold a value before the double dereference.
  ProjectManifest manifest() const {
    auto loaded = load_manifest(out_);
    EXPECT_TRUE(loaded.has_value() && loaded->has_value());
    return std::move(**loaded);
  }
  // The run as the generate command sees it: a failure is the command error it reports.
  Expected<GenerateResult, CommandError> run(std::optional<std::string> page, bool skip_shared = false) {
    // Turns the run's own error into the CommandError the generate command reports, so tests
    // compare the exact message the user would see.
    auto result = generate_form_scope(payload_, out_, "scripted", plugin_, page, skip_shared);
    if (!result) return unexpected(CommandError(std::move(result).error()));
    return std::move(*result);
  }

  test_support::TempDir tmp_{"md-form"};
  // A reference into tmp_, so tmp_ must stay declared above it and be built first.
  const std::filesystem::path& out_ = tmp_.path();
  JsonValue payload_;
  ScriptedPlugin plugin_{"scripted"};
};

TEST_F(FormScope, FirstRunCreatesTheManifestWithThePage) {
  auto result = run("orders");
  ASSERT_TRUE(result.has_value()) << command_error_message(result.error());
  EXPECT_EQ(result->duration_ms, 987654u);  // the plugin's result, unchanged
  ASSERT_EQ(plugin_.scopes.size(), 1u);
  EXPECT_EQ(plugin_.scopes[0].mode, "form");
  EXPECT_EQ(plugin_.scopes[0].page_id, "orders");
  EXPECT_FALSE(plugin_.scopes[0].skip_shared);

  ProjectManifest m = manifest();
  EXPECT_EQ(m.version, "1.0.0");
  EXPECT_EQ(m.plugin_id, "scripted");
  EXPECT_EQ(to_json(m.app_config), R"({"appName":"Shop","plugin":"scripted"})");
  ASSERT_EQ(m.generated_pages.size(), 1u);
  EXPECT_EQ(m.generated_pages[0].page_id, "orders");
  EXPECT_EQ(m.generated_pages[0].page_title, "Orders");  // the first page with the id
  EXPECT_EQ(m.generated_pages[0].files, (std::vector<std::string>{"orders.html", "js/orders.js"}));
  // Only the length of generated_at is pinned here, not its value.
  EXPECT_EQ(m.generated_pages[0].generated_at.size(), 20u);
  // With skip_shared false the run stamps the shared files' time; the next test shows it stays
  // unset when the flag is true.
  ASSERT_TRUE(m.shared_files_generated_at.has_value());
  EXPECT_FALSE(m.created_at.empty());
  EXPECT_FALSE(m.updated_at.empty());
}

TEST_F(FormScope, SkipSharedKeepsTheSharedTimeAndPassesTheFlag) {
  ASSERT_TRUE(run("items", true).has_value());
  EXPECT_TRUE(plugin_.scopes.at(0).skip_shared);
  ProjectManifest m = manifest();
  EXPECT_FALSE(m.shared_files_generated_at.has_value());
  EXPECT_EQ(m.generated_pages.at(0).page_title, "items");  // no pageTitle: the id
}

// orders, then items, then orders again: still two entries, and orders stays first rather than
// moving to the end.
TEST_F(FormScope, RegeneratingAPageReplacesItsEntryInPlace) {
  ASSERT_TRUE(run("orders").has_value());
  ASSERT_TRUE(run("items").has_value());
  ASSERT_TRUE(run("orders").has_value());
  ProjectManifest m = manifest();
  ASSERT_EQ(m.generated_pages.size(), 2u);
  EXPECT_EQ(m.generated_pages[0].page_id, "orders");
  EXPECT_EQ(m.generated_pages[1].page_id, "items");
}

TEST_F(FormScope, AnotherPluginsManifestRefusesBeforeGenerating) {
  // A manifest saved by another plugin id; the run must refuse before calling the plugin and leave
  // the file byte for byte as it was.
  ProjectManifest theirs = new_manifest("vanilla-js-auth", JsonValue(JsonObject{}));
  ASSERT_TRUE(save_manifest(out_, theirs).has_value());
  std::string before = manifest_text();

  auto result = run("orders");
  ASSERT_FALSE(result.has_value());
  EXPECT_EQ(command_error_message(result.error()),
            "Plugin 'scripted' does not match the project manifest which is using plugin 'vanilla-js-auth'. All "
            "generate operations within a single project must use the same plugin.");
  EXPECT_EQ(plugin_.generate_calls, 0);
  EXPECT_EQ(manifest_text(), before);

  // The manifest check comes before the page check.
  auto without_page = run(std::nullopt);
  ASSERT_FALSE(without_page.has_value());
  EXPECT_NE(command_error_message(without_page.error()).find("does not match"), std::string::npos);
}

// The check for a missing page id comes before any manifest is written or the plugin is called.
TEST_F(FormScope, MissingPageIdIsAMissingArgument) {
  auto result = run(std::nullopt);
  ASSERT_FALSE(result.has_value());
  EXPECT_EQ(command_error_message(result.error()), "Missing required argument: page_id required for form scope");
  EXPECT_EQ(plugin_.generate_calls, 0);
  EXPECT_FALSE(std::filesystem::exists(out_ / kManifestFileName));
}

TEST_F(FormScope, FailuresLeaveTheManifestUntouched) {
  // A plugin result marked unsuccessful is still a value for the run, passed back with its errors,
  // but it must not write a manifest.
  plugin_.on_generate = [this](const JsonValue&, const std::filesystem::path& out, const GenerateScope&) {
    GenerateResult r = plugin_.success_result(out, {"orders.html"});
    r.success = false;
    r.errors = {"boom"};
    return PluginResult<GenerateResult>(r);
  };
  auto failed = run("orders");
  ASSERT_TRUE(failed.has_value());
  EXPECT_FALSE(failed->success);
  EXPECT_EQ(failed->errors, std::vector<std::string>{"boom"});
  EXPECT_FALSE(std::filesystem::exists(out_ / kManifestFileName));

  // An error from the plugin, unlike an unsuccessful result, becomes a command error whose message
  // names the plugin and the page.
  plugin_.on_generate = [](const JsonValue&, const std::filesystem::path&, const GenerateScope& scope) {
    return PluginResult<GenerateResult>(unexpected(page_not_found_error("scripted", *scope.page_id)));
  };
  auto error = run("nope");
  ASSERT_FALSE(error.has_value());
  EXPECT_EQ(command_error_message(error.error()), "Failed to load plugin 'scripted': page 'nope' not found in payload");
  EXPECT_FALSE(std::filesystem::exists(out_ / kManifestFileName));
}

TEST(PageFiles, OnlyThePagesOwnFiles) {
  EXPECT_EQ(page_files({"orders.html", "js/orders.js", "orders-items.html", "js/orders_list.js", "index.html",
                        "js/orders.min.js", "ordersx.html"},
                       "orders"),
            (std::vector<std::string>{"orders.html", "js/orders.js", "js/orders.min.js"}));
}

}  // namespace
}  // namespace mivora::project
