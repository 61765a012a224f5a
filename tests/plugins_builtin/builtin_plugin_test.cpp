// The base of the built-in plugins, through a small plugin of the test's own: where its
// templates come from, what a run collects and reports, how a page is put in place, and how
// a step that is not built yet answers.

#include <gtest/gtest.h>

#include <string_view>

#include "basic_test_support.h"
#include "embedded/builtin_shared_templates.h"
#include "embedded/vanilla_js_basic_templates.h"
#include "embedded/vanilla_js_custom_templates.h"
#include "plugins/builtin/builtin_plugin.h"

namespace mivora {
namespace {

using basic_test::parse;
using basic_test::ScratchDir;
using Paths = std::vector<std::string>;

// An embedded folder of one template.
struct OneTemplate {
  explicit OneTemplate(std::string_view name, std::string_view text)
      : entry(EmbeddedEntry::file(name, text.data(), text.data() + text.size())), folder("", &entry, 1) {}
  EmbeddedEntry entry;
  EmbeddedFolder folder;
};

const OneTemplate kPageOnly("page.txt.j2", "page {{ page.pageId }} of {{ appConfig.appName }}\n");
const OneTemplate kOwnStart("app-start.bat.j2", "own start script\n");

// Shared files: the start script (from wherever the templates give it) and one warning per
// run; app files: not built; pages: one text file each.
class ProbePlugin : public BuiltinPlugin {
 public:
  explicit ProbePlugin(const EmbeddedFolder& templates)
      : BuiltinPlugin(builtin_plugin_meta("probe", "Probe", "0.0.1"), templates) {}

 protected:
  PluginResult<PathList> shared_files(BuiltinRun& run) const override {
    run.add_warning("warned by " + run.output_dir().filename().string());
    auto start = render(run, "app-start.bat.j2", JsonValue(JsonObject{{"appConfig", run.app_config()}}));
    if (!start) return unexpected(std::move(start).error());
    if (auto w = write(run, "app-start.bat", *start); !w) return unexpected(std::move(w).error());
    return PathList{"app-start.bat"};
  }

  PluginResult<PathList> page_files(BuiltinRun& run, const RunPage& page) const override {
    const std::string id = page.json.get("pageId")->as_string();
    namespace te = template_engine;
    auto text = render(run, "page.txt.j2",
                       te::Value::from_map({{te::Value::from_string_view("page"), run.page_value(page)},
                                            {te::Value::from_string_view("appConfig"), run.app_config_value()}}));
    if (!text) return unexpected(std::move(text).error());
    RenderedFile files[] = {{id + ".html", std::move(*text)}, {"js/" + id + ".js", "script"}};
    return commit_page(run, id, files);
  }
};

std::string message_of(const PluginError& error) {
  const auto* failed = error.as<PluginError::LoadFailed>();
  return failed ? failed->message : "<not LoadFailed>";
}

const char* kPayload = R"({"appConfig": {"appName": "Shop", "port": 7000}, "pages": [{"pageId": "orders"}]})";

TEST(BuiltinPlugin, OwnTemplatesComeFirstThenTheSharedOnes) {
  ScratchDir shared_out;
  ASSERT_TRUE(ProbePlugin(kPageOnly.folder).generate_shared_files(parse(kPayload), shared_out.path()));
  EXPECT_EQ(shared_out.read("app-start.bat"),
            "@echo off\necho Starting application...\necho Open http://127.0.0.1:7000/index.html in your "
            "browser\nnpx serve . -l 7000\n");

  ScratchDir own_out;
  ASSERT_TRUE(ProbePlugin(kOwnStart.folder).generate_shared_files(parse(kPayload), own_out.path()));
  EXPECT_EQ(own_out.read("app-start.bat"), "own start script\n");

  auto missing =
      ProbePlugin(kOwnStart.folder).generate_page_files(parse(kPayload), parse(R"({"pageId": "a"})"), own_out.path());
  ASSERT_FALSE(missing);
  EXPECT_EQ(message_of(missing.error()).rfind("render 'page.txt.j2' failed: template render error: ", 0), 0u)
      << message_of(missing.error());
}

TEST(BuiltinPlugin, EachRunReportsOnlyWhatItCollected) {
  const ProbePlugin plugin(kPageOnly.folder);
  const JsonValue payload = parse(kPayload);
  ScratchDir out;
  const GenerateScope orders = GenerateScope::form("orders");
  auto first = plugin.generate_scoped(payload, out.path(), orders);
  ASSERT_TRUE(first) << message_of(first.error());
  EXPECT_EQ(first->files_written, (Paths{"app-start.bat", "orders.html", "js/orders.js"}));
  EXPECT_EQ(out.read("orders.html"), "page orders of Shop\n");
  EXPECT_TRUE(first->archived.empty());
  EXPECT_EQ(first->warnings, Paths{"warned by " + out.path().filename().string()});

  auto second = plugin.generate_scoped(payload, out.path(), orders);
  ASSERT_TRUE(second);
  EXPECT_EQ(second->archived, (Paths{"orders.html.archive.000", "js/orders.js.archive.000"}));
  EXPECT_EQ(second->warnings.size(), 1u);
  auto third = plugin.generate_scoped(payload, out.path(), orders);
  ASSERT_TRUE(third);
  EXPECT_EQ(third->archived, (Paths{"orders.html.archive.001", "js/orders.js.archive.001"}));
  EXPECT_EQ(third->warnings.size(), 1u);
}

TEST(BuiltinPlugin, StepsNotBuiltYetSayWhichOperationIsMissing) {
  const ProbePlugin plugin(kPageOnly.folder);
  ScratchDir out;
  auto run = plugin.generate(parse(kPayload), out.path());
  ASSERT_FALSE(run);
  EXPECT_EQ(message_of(run.error()), "generate_app_files() is not available yet");
  EXPECT_TRUE(out.exists("app-start.bat"));  // the shared step ran first

  auto preview = plugin.preview_files(parse(kPayload));
  ASSERT_FALSE(preview);
  EXPECT_EQ(message_of(preview.error()), "preview_files_scoped() is not available yet");
  EXPECT_TRUE(plugin.validate(parse(kPayload)).is_valid);
}

// A page whose previous files cannot be moved aside is not written.
TEST(BuiltinPlugin, ArchiveFailureStopsThePage) {
  ScratchDir out;
  auto result = ProbePlugin(kPageOnly.folder)
                    .generate_page_files(parse(kPayload), parse(R"({"pageId": "../up"})"), out.path() / "app");
  ASSERT_FALSE(result);
  EXPECT_EQ(message_of(result.error()).rfind("archive page '../up' failed: invalid filename '../up.html': ", 0), 0u)
      << message_of(result.error());
  EXPECT_FALSE(out.exists("up.html"));

  // vanilla-js-basic words the same failure its own way.
  auto basic = VanillaJsBasicPlugin().generate_page_files(
      parse(R"({"appConfig": {"apiBaseUrl": "/api"}})"),
      parse(R"({"pageId": "../up", "pageTitle": "Up", "apiPath": "up", "primaryKey": "id", "fields": []})"),
      out.path() / "app");
  ASSERT_FALSE(basic);
  EXPECT_EQ(message_of(basic.error()).rfind("archive page files failed: invalid filename '../up.html': ", 0), 0u)
      << message_of(basic.error());
  EXPECT_FALSE(out.exists("up.html"));
}

// A page whose new files cannot all be written keeps its previous ones (a regular file
// where the scripts folder should be stops the write even for root).
TEST(BuiltinPlugin, WriteFailureKeepsThePreviousPageFiles) {
  ScratchDir out;
  const ProbePlugin plugin(kPageOnly.folder);
  ASSERT_TRUE(plugin.generate_page_files(parse(kPayload), parse(R"({"pageId": "orders"})"), out.path()));
  test_support::write_file(out.path() / "orders.html", "edited by hand");
  std::filesystem::remove_all(out.path() / "js");
  test_support::write_file(out.path() / "js", "not a folder");

  auto result = plugin.generate_page_files(parse(kPayload), parse(R"({"pageId": "orders"})"), out.path());
  ASSERT_FALSE(result);
  EXPECT_EQ(message_of(result.error()).rfind("write 'js/orders.js' failed: I/O error at '", 0), 0u)
      << message_of(result.error());
  EXPECT_EQ(out.read("orders.html"), "edited by hand");
  EXPECT_FALSE(out.exists("orders.html.archive.000"));
}

// Pages are written while the next one is generated, yet a run stops at the first page that
// fails, with that page's error: no later page reaches the disk, and a later page's own
// failure (an invalid id) does not hide the earlier one.
TEST(BuiltinPlugin, AFailedPageStopsTheRunBeforeTheNextPage) {
  class AppProbe : public ProbePlugin {
   public:
    using ProbePlugin::ProbePlugin;

   protected:
    PluginResult<PathList> app_files(BuiltinRun&) const override { return PathList{}; }
  };
  const AppProbe plugin(kPageOnly.folder);
  const char* payload = R"({"appConfig": {"appName": "Shop"},
                           "pages": [{"pageId": "first"}, {"pageId": "orders"}, {"pageId": "later"},
                                     {"pageId": "../up"}]})";
  ScratchDir out;
  test_support::write_file(out.path() / "js", "not a folder");

  auto result = plugin.generate_scoped(parse(payload), out.path(), GenerateScope::app());
  ASSERT_FALSE(result);
  EXPECT_EQ(message_of(result.error()).rfind("write 'js/first.js' failed: I/O error at '", 0), 0u)
      << message_of(result.error());
  for (const char* name : {"first.html", "orders.html", "later.html"}) EXPECT_FALSE(out.exists(name)) << name;

  // With the way clear, every page before the invalid one is written and its error ends the run.
  std::filesystem::remove(out.path() / "js");
  auto second = plugin.generate_scoped(parse(payload), out.path(), GenerateScope::app());
  ASSERT_FALSE(second);
  EXPECT_EQ(message_of(second.error()).rfind("archive page '../up' failed: ", 0), 0u) << message_of(second.error());
  for (const char* name : {"first.html", "orders.html", "later.html", "js/later.js"})
    EXPECT_EQ(out.read(name).empty(), false) << name;
}

// The landing pages list the pages by four members, so the run hands them only those: the
// page list renders exactly as the whole pages would, whatever kind the four members are.
TEST(BuiltinRun, LandingPagesRenderAsTheWholePages) {
  const JsonValue payload = parse(R"({"appConfig": {"appName": "Shop"}, "pages": [
      {"pageId": "orders", "pageTitle": "Orders & <more>", "pageSubtitle": "All of them", "pageIcon": "box",
       "fields": [{"name": "a"}], "features": {"enableSearch": true}},
      {"pageId": "x", "pageTitle": {"t": 1}, "pageSubtitle": ["a", 2], "pageIcon": 7},
      {"pageId": "y", "pageIcon": ""}, "not a page", 5, null, {"pageTitle": null}]})");
  for (const EmbeddedFolder* templates :
       {&embedded::vanilla_js_basic_templates(), &embedded::vanilla_js_custom_templates()}) {
    BuiltinRun run(payload, "/nonexistent", [templates](std::string_view name) {
      auto text = load_embedded_text(*templates, name);
      return text ? text : load_embedded_text(embedded::builtin_shared_templates(), name);
    });
    namespace te = template_engine;
    auto context = [&](te::Value pages) {
      return te::Value::from_map({{te::Value::from_string_view("appConfig"), run.app_config_value()},
                                  {te::Value::from_string_view("pages"), std::move(pages)}});
    };
    auto whole = render_template(run.env(), "index.html.j2", context(json_to_template_value(*payload.get("pages"))));
    auto landing = render_template(run.env(), "index.html.j2", context(run.landing_pages_value()));
    ASSERT_TRUE(whole && landing);
    EXPECT_EQ(*landing, *whole);
    EXPECT_NE(whole->find("Orders &amp; &lt;more&gt;"), std::string::npos);
  }
}

}  // namespace
}  // namespace mivora
