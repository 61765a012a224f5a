// Every class that the metronic fragments of a rich page use must be drawn by the theme tree's
// stylesheets (Bootstrap and our admin layer) or be a known script hook: a class nothing
// defines is markup that silently loses its look. The same check runs over the CRUD pages the
// auth plugin generates around those fragments, the login overlay's metronic pages and the
// browser fixture pages, which carry the application shell the auth pages are built on.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "../support/files.h"
#include "../support/json_fixture.h"
#include "../support/node_check.h"
#include "generators/action_generator.h"
#include "generators/checkbox_scripts.h"
#include "generators/detail_script.h"
#include "generators/detail_section.h"
#include "generators/export_dialog.h"
#include "generators/export_scripts.h"
#include "generators/form_layout.h"
#include "generators/list_columns_metronic.h"
#include "generators/select2_flatpickr.h"
#include "generators/text_case_numeric.h"
#include "plugins/builtin/vanilla_js_auth/vanilla_js_auth.h"
#include "theme_paths.h"

namespace mivora {
namespace {

namespace fs = std::filesystem;
using test_support::CommandRun;
using test_support::read_file;
using test_support::run_command;

JsonValue rich_page() {
  return test_support::parse_fixture(read_file(theme_test::data_dir() / "fixtures" / "rich_page.json"));
}

std::vector<JsonValue> in_table(const JsonValue& page) {
  std::vector<JsonValue> fields;
  for (const JsonValue& field : page.get("fields")->as_array()) {
    const JsonValue* flag = field.get("inTable");
    if (flag && flag->is_bool() && flag->as_bool()) fields.push_back(field);
  }
  return fields;
}

// Every metronic fragment of the page, as (file name, text); none may be empty, or the
// fixture no longer exercises it.
std::vector<std::pair<std::string, std::string>> metronic_fragments(const JsonValue& page) {
  constexpr MarkupStyle M = MarkupStyle::Metronic;
  const JsonArray& fields = page.get("fields")->as_array();
  const std::vector<JsonValue> table = in_table(page);
  const JsonValue readonly =
      test_support::parse_fixture(R"({"status_field": "status", "readonly_statuses": ["paid"]})");
  std::vector<std::pair<std::string, std::string>> out = {
      {"form_vertical.html", generate_form_fields_html(M, page, false)},
      {"form_horizontal.html", generate_form_fields_html(M, page, true)},
      {"columns_gated.js",
       generate_columns_js(M, table, "order_id", "order_no", page.get("permissions"), true, &readonly)},
      {"columns_plain.js", generate_columns_js(M, table, "order_id", "order_no", nullptr, true, nullptr)},
      {"workflow.html", generate_workflow_modal_html(M, page)},
      {"workflow.js", generate_workflow_actions_js(M, page)},
      {"export.html", generate_export_modal_html(M, page)},
      {"export.js", generate_export_js(M, page)},
      {"export_init.js", generate_export_init_js(M, page)},
      {"select2.js", generate_select2_init_js(fields)},
      {"flatpickr.js", generate_flatpickr_init_js(fields)},
      {"checkbox.js", generate_checkbox_handlers_js(fields, "metronic")},
      {"text_case.js", generate_text_case_init_js(fields)},
      {"numeric.js", generate_numeric_init_js(fields)},
  };
  for (const JsonValue& detail : page.get("details")->as_array()) {
    const std::string id = detail.get("detailId")->as_string();
    out.emplace_back("detail_" + id + ".html", generate_detail_section_html(M, detail));
    out.emplace_back("detail_" + id + ".js", generate_detail_js(M, detail));
  }
  return out;
}

CommandRun check_classes(const std::vector<fs::path>& files) {
  const fs::path tree = theme_test::theme_tree();
  std::string command = "node '" + (theme_test::source_dir() / "tools/class_coverage/check_classes.mjs").string() + "'";
  for (const char* css :
       {"css/style.bundle.css", "plugins/global/plugins.bundle.css", "plugins/custom/datatables/datatables.bundle.css"})
    command += " --css '" + (tree / css).string() + "'";
  for (const fs::path& file : files) command += " '" + file.string() + "'";
  return run_command(command);
}

TEST(ThemeClassCoverage, MetronicFragmentsOfARichPageUseOnlyDefinedClasses) {
  SKIP_WITHOUT_NODE();
  const test_support::TempDir dir("md-classes");
  std::vector<fs::path> files;
  for (const auto& [name, text] : metronic_fragments(rich_page())) {
    EXPECT_FALSE(text.empty()) << name << " is empty: the fixture should exercise it";
    files.push_back(dir.write(name, text));
  }
  const CommandRun run = check_classes(files);
  EXPECT_EQ(run.exit_code, 0) << run.output;
}

TEST(ThemeClassCoverage, GeneratedCrudPagesUseOnlyDefinedClasses) {
  SKIP_WITHOUT_NODE();
  // The rich page with everything the page templates draw around the fragments: a header
  // menu, search, filters of every kind in the toolbar and in the filter menu, a lock, and
  // both editors (the drawer with detail sections, the modal dialog).
  JsonValue drawer = rich_page();
  drawer.as_object().set("headerMenu", test_support::parse_fixture(R"J([{"type": "heading", "label": "Tools"},
      {"label": "Export", "icon": "file-down", "onclick": "exportData()"}, {"type": "separator"},
      {"label": "More", "icon": "dots", "children": [{"label": "Help", "href": "help.html"}]}])J"));
  JsonObject& features = drawer.get("features")->as_object();
  features.set("enableSearch", true);
  features.set("enableStatusFilter", true);
  features.set("enableDataFilter", true);
  features.set("enableDistributedLock", true);
  JsonArray filters;
  for (const char* display : {"inline", "dropdown"})
    for (const char* type : {"static", "api", "date", "dateRange", "monthYear"})
      filters.push_back(test_support::parse_fixture(std::string(R"({"name": "f_)") + type + "_" + display +
                                                    R"(", "field": "x", "display": ")" + display +
                                                    R"(", "dataSource": {"type": ")" + type + R"("}})"));
  features.set("dataFilters", filters);
  JsonValue modal = drawer;
  modal.as_object().set("pageId", "orders_modal");
  modal.as_object().set("editorType", "modal");
  modal.get("features")->as_object().set("statusFilter", test_support::parse_fixture(R"({"display": "dropdown"})"));
  JsonValue payload = test_support::parse_fixture(R"({"appConfig": {"appName": "Shop"}})");
  payload.as_object().set("pages", JsonArray{drawer, modal});

  const test_support::TempDir dir("md-crud-classes");
  std::vector<fs::path> files;
  for (const JsonValue* page : {&drawer, &modal}) {
    auto written = VanillaJsAuthPlugin().generate_page_files(payload, *page, dir.path());
    ASSERT_TRUE(written);
    for (const std::string& path : *written) files.push_back(dir.path() / path);
  }
  ASSERT_EQ(files.size(), 4u);
  const CommandRun run = check_classes(files);
  EXPECT_EQ(run.exit_code, 0) << run.output;
}

TEST(ThemeClassCoverage, TheOverlaysMetronicPagesUseOnlyDefinedClasses) {
  SKIP_WITHOUT_NODE();
  // The overlay's metronic variant runs on this theme: its pages, the partials they share
  // with the plain variant, and the guard script. The plain variant brings its own styles.
  const fs::path templates = theme_test::source_dir() / "src/overlay/templates";
  std::vector<fs::path> files = {templates / "js/kvq_auth.js.j2"};
  for (const char* folder : {"metronic", "partials"})
    for (const auto& entry : fs::directory_iterator(templates / folder))
      if (!entry.path().filename().string().starts_with("plain_")) files.push_back(entry.path());
  ASSERT_GE(files.size(), 5u);
  const CommandRun run = check_classes(files);
  EXPECT_EQ(run.exit_code, 0) << run.output;
}

TEST(ThemeClassCoverage, TheAuthPluginsApplicationShellUsesOnlyDefinedClasses) {
  SKIP_WITHOUT_NODE();
  // The shell templates as written: classes built from payload values (an icon name, a badge
  // colour) are run-time pieces the check passes over.
  const fs::path templates = theme_test::source_dir() / "src/plugins/builtin/vanilla_js_auth/templates";
  std::vector<fs::path> files;
  for (const char* name :
       {"sidebar.html.j2", "index.html.j2", "init-index.html.j2", "login.html.j2", "login.js.j2", "common.js.j2"})
    files.push_back(templates / name);
  for (const auto& entry : fs::directory_iterator(templates / "shell")) files.push_back(entry.path());
  const CommandRun run = check_classes(files);
  EXPECT_EQ(run.exit_code, 0) << run.output;
}

TEST(ThemeClassCoverage, TheBrowserFixtureShellUsesOnlyDefinedClasses) {
  SKIP_WITHOUT_NODE();
  const fs::path fixture = theme_test::source_dir() / "tests/browser/fixture/theme";
  std::vector<fs::path> files;
  for (const auto& entry : fs::directory_iterator(fixture))
    if (entry.path().extension() == ".html") files.push_back(entry.path());
  ASSERT_FALSE(files.empty());
  const CommandRun run = check_classes(files);
  EXPECT_EQ(run.exit_code, 0) << run.output;
}

}  // namespace
}  // namespace mivora
