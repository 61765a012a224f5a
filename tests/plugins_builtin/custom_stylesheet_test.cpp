// The list stylesheet of vanilla-js-custom: its design tokens, the state classes the page
// scripts switch, and every class that its generated pages and fragments use.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "basic_test_support.h"
#include "plugins/builtin/vanilla_js_custom/vanilla_js_custom.h"
#include "plugins/builtin/vanilla_js_custom/vanilla_js_custom_context.h"

namespace mivora {
namespace {

namespace fs = std::filesystem;
using basic_test::parse;
using basic_test::ScratchDir;

// The file is read only on the first call and kept in a function-local static; each later call
// returns a copy of that text.
std::string stylesheet() {
  static const std::string css = basic_test::read_file(fs::path(MD_CUSTOM_ASSET_TREE) / "css/global-list.css");
  return css;
}

// The value of the last declaration of `token` on a line of its own: later declarations
// win, so that is the one the pages get.
std::string token_value(const std::string& css, std::string_view token) {
  // The key must sit on a line indented exactly four spaces and be followed directly by ": ". A
  // token whose name begins another one's cannot match the longer name. For example,
  // "--color-primary: " is not found inside "--color-primary-hover: #4f46e5".
  const std::string key = "    " + std::string(token) + ": ";
  // rfind picks the last declaration, matching the rule that later declarations win.
  const auto at = css.rfind(key);
  // A sentinel string makes a missing token show up as a readable mismatch in EXPECT_EQ rather
  // than as a crash.
  if (at == std::string::npos) return "<not declared>";
  const auto start = at + key.size();
  // The value runs up to the next ';'. If none follows, find gives npos and substr takes the rest
  // of the text.
  return css.substr(start, css.find(';', start) - start);
}

// Checks the header comment of the stylesheet, then the exact value of each design token through
// token_value.
TEST(CustomStylesheet, DeclaresEveryDesignTokenWithItsValue) {
  const std::string css = stylesheet();
  // Stops here if the file could not be read, since every later check would fail for that same
  // reason.
  ASSERT_FALSE(css.empty());
  EXPECT_TRUE(css.find("GLOBAL LIST PAGE STYLES") != std::string::npos);
  EXPECT_TRUE(css.find("Standard UI/UX Design System") != std::string::npos);
  const std::vector<std::pair<std::string_view, std::string_view>> tokens = {
      {"--color-primary", "#6366f1"},
      {"--color-primary-hover", "#4f46e5"},
      {"--color-primary-light", "#e0e7ff"},
      {"--color-secondary", "#64748b"},
      {"--color-secondary-hover", "#475569"},
      {"--color-success", "#10b981"},
      {"--color-success-light", "#d1fae5"},
      {"--color-error", "#ef4444"},
      {"--color-error-light", "#fee2e2"},
      {"--color-warning", "#f59e0b"},
      {"--color-warning-light", "#fef3c7"},
      {"--color-info", "#3b82f6"},
      {"--color-info-light", "#dbeafe"},
      {"--color-white", "#ffffff"},
      {"--color-gray-50", "#f8fafc"},
      {"--color-gray-100", "#f1f5f9"},
      {"--color-gray-200", "#e2e8f0"},
      {"--color-gray-300", "#cbd5e1"},
      {"--color-gray-400", "#94a3b8"},
      {"--color-gray-500", "#64748b"},
      {"--color-gray-600", "#475569"},
      {"--color-gray-700", "#334155"},
      {"--color-gray-800", "#1e293b"},
      {"--color-gray-900", "#0f172a"},
      {"--font-size-xs", "0.75rem"},
      {"--font-size-sm", "0.875rem"},
      {"--font-size-base", "1rem"},
      {"--font-size-lg", "1.125rem"},
      {"--font-size-xl", "1.25rem"},
      {"--font-size-2xl", "1.5rem"},
      {"--font-size-3xl", "1.875rem"},
      {"--spacing-1", "0.25rem"},
      {"--spacing-2", "0.5rem"},
      {"--spacing-3", "0.75rem"},
      {"--spacing-4", "1rem"},
      {"--spacing-5", "1.25rem"},
      {"--spacing-6", "1.5rem"},
      {"--spacing-8", "2rem"},
      {"--spacing-10", "2.5rem"},
      {"--spacing-12", "3rem"},
      {"--radius-sm", "0.375rem"},
      {"--radius-md", "0.5rem"},
      {"--radius-lg", "0.75rem"},
      {"--radius-xl", "1rem"},
      {"--radius-2xl", "1.5rem"},
      {"--radius-full", "9999px"},
      {"--shadow-sm", "0 1px 2px 0 rgba(0, 0, 0, 0.05)"},
      {"--shadow-md", "0 4px 6px -1px rgba(0, 0, 0, 0.1), 0 2px 4px -2px rgba(0, 0, 0, 0.1)"},
      {"--shadow-lg", "0 10px 15px -3px rgba(0, 0, 0, 0.1), 0 4px 6px -4px rgba(0, 0, 0, 0.1)"},
      {"--shadow-xl", "0 20px 25px -5px rgba(0, 0, 0, 0.1), 0 8px 10px -6px rgba(0, 0, 0, 0.1)"},
      {"--transition-fast", "150ms ease"},
      {"--transition-normal", "250ms ease"},
      {"--transition-slow", "350ms ease"},
      {"--gradient-primary", "linear-gradient(135deg, #6366f1 0%, #8b5cf6 100%)"},
      {"--gradient-primary-hover", "linear-gradient(135deg, #4f46e5 0%, #6d28d9 100%)"},
      {"--gradient-header", "linear-gradient(90deg, #6366f1, #8b5cf6, #06b6d4)"},
      {"--gradient-bg", "linear-gradient(135deg, #f0f4ff 0%, #faf5ff 50%, #f0fdf4 100%)"},
  };
  // Streaming the token name tells which entry of the table failed.
  for (const auto& [token, value] : tokens) EXPECT_EQ(token_value(css, token), value) << token;
  // Only the first family is pinned; the fallback families after it may change.
  EXPECT_TRUE(token_value(css, "--font-family").starts_with("'Plus Jakarta Sans', "))
      << token_value(css, "--font-family");
  // No 7, 9 or 11 on the spacing scale.
  for (const char* missing : {"--spacing-7:", "--spacing-9:", "--spacing-11:"})
    EXPECT_EQ(css.find(missing), std::string::npos) << missing;
}

// Each selector is looked for as a plain substring, so this proves the selector is written
// somewhere, not what it draws. The trailing " > " on the accordion entry requires it to be
// followed by a child combinator.
TEST(CustomStylesheet, StylesEveryStateClassThePagesSwitch) {
  const std::string css = stylesheet();
  for (const char* selector : {".modal-overlay.visible",
                               ".confirm-overlay.visible",
                               ".loading-overlay.visible",
                               ".error-message.visible",
                               ".login-error.visible",
                               ".sidebar-backdrop.visible",
                               ".sidebar-custom.visible",
                               ".actions-menu.open",
                               ".search-box.has-value .search-clear",
                               ".sidebar-custom.collapsed",
                               ".sidebar-nav-accordion.expanded > ",
                               ".sidebar-nav-item.active",
                               ".status-dot.active",
                               ".status-dot.inactive",
                               ".form-input.is-invalid",
                               ".form-select.is-invalid",
                               ".form-textarea.is-invalid",
                               ".form-select.is-invalid + .select2-container",
                               ".export-format-option.selected",
                               ".notification.fade-out",
                               ".paginate_button.current",
                               ".paginate_button.disabled",
                               "@keyframes spin",
                               "@keyframes slideIn",
                               "@keyframes slideOut",
                               "@keyframes scaleIn",
                               "@media (max-width: 1024px)",
                               "@media (max-width: 768px)"})
    EXPECT_NE(css.find(selector), std::string::npos) << selector;
}

// Every class of the shell pages (both landing pages, with and without sign-in), the sidebar
// and the login page, and of the fragments a rich page puts into its templates, must be drawn
// by the stylesheet, Bootstrap Icons or the page's own style block, or be a known script hook.
TEST(CustomStylesheet, CoversTheClassesOfTheShellAndThePageFragments) {
  // The coverage check at the end of this test runs a node script.
  SKIP_WITHOUT_NODE();
  ScratchDir out;
  VanillaJsCustomPlugin plugin;
  std::vector<fs::path> files;
  // Two passes: one with no auth, and one with an empty auth object spliced in after the opening
  // brace. Their output goes to the "open" and "auth" folders.
  for (const char* auth : {"", R"("auth": {}, )"}) {
    const fs::path dir = out.path() / (*auth ? "auth" : "open");
    // The navigation holds a badged item, a separator and a group whose child repeats a page, so
    // the sidebar output carries each of those item kinds.
    const JsonValue payload = parse(std::string("{") + auth + R"("appConfig": {"appName": "Shop"},
        "navigation": {"items": [{"pageRef": "orders", "badge": "1"}, {"type": "separator"},
            {"type": "group", "label": "G", "children": [{"pageRef": "orders"}]}]},
        "pages": [{"pageId": "orders", "pageTitle": "Orders", "pageSubtitle": "All"}]})");
    // Shared files, application files and the scaffold from init all go into the same pass folder;
    // init writes into a "scaffold" subfolder.
    ASSERT_TRUE(plugin.generate_shared_files(payload, dir));
    ASSERT_TRUE(plugin.generate_app_files(payload, dir));
    ASSERT_TRUE(plugin.init(payload, dir / "scaffold"));
    for (const char* file : {"index.html", "sidebar.html", "scaffold/index.html"}) files.push_back(dir / file);
    // Only the auth pass collects a login page.
    if (*auth) files.push_back(dir / "login.html");
  }
  // The landing pages draw their own cards in a style block of their own.
  std::vector<fs::path> stylesheets = {fs::path(MD_CUSTOM_ASSET_TREE) / "css/global-list.css",
                                       fs::path(MD_CUSTOM_ASSET_TREE) / "bootstrap-icons/bootstrap-icons.min.css"};
  // Only the pages of the pass without sign-in are read for their style block.
  for (const char* page : {"open/index.html", "open/scaffold/index.html"}) {
    const std::string html = out.read(page);
    // Only the first style block of the page is taken.
    const auto start = html.find("<style>");
    const auto end = html.find("</style>");
    ASSERT_TRUE(start != std::string::npos && end != std::string::npos) << page;
    // The extracted block is saved as "<page>.css" in the scratch folder, so it can be handed to
    // the checker like the other stylesheets.
    stylesheets.push_back(out.path() / (std::string(page) + ".css"));
    // Seven is the length of "<style>", so this takes the text between the tags. For example,
    // "<style>" at 10 and "</style>" at 30 give substr(17, 13).
    basic_test::write_file(stylesheets.back(), html.substr(start + 7, end - start - 7));
  }
  const JsonValue rich = basic_test::fixture("custom_rich.json");
  BuiltinRun page_run(rich, out.path(), {});
  // Builds the context of the first page of the rich fixture; at(0) throws if the fixture has no
  // pages.
  const PageContext context = custom_page::build_page_context(page_run, RunPage{rich.get("pages")->as_array().at(0)});
  for (std::string_view key : context.keys()) {
    const std::string_view text = context.text(key);
    // Any value containing "class" anywhere is kept; other values are skipped.
    if (text.find("class") == std::string::npos) continue;
    // Each fragment file is named by its key, with ".js" for keys ending in "_js" and ".html"
    // otherwise.
    files.push_back(out.path() / "fragments" / (std::string(key) + (key.ends_with("_js") ? ".js" : ".html")));
    basic_test::write_file(files.back(), std::string(text));
  }
  // The list pages of the bundled example: header menu, filters of every kind, lock, details,
  // workflow and export.
  const JsonValue example = parse(basic_test::read_file(fs::path(MD_SOURCE_DIR) / "examples/custom-app.json"));
  for (const JsonValue& page : example.get("pages")->as_array()) {
    // Every page of the example is generated into its own folder, and each returned relative path
    // is added to the files to check.
    auto written = plugin.generate_page_files(example, page, out.path() / "example");
    ASSERT_TRUE(written);
    for (const std::string& file : *written) files.push_back(out.path() / "example" / file);
  }
  std::string command = "node '" + (fs::path(MD_SOURCE_DIR) / "tools/class_coverage/check_classes.mjs").string() + "'";
  // Each stylesheet goes after a --css option; the remaining arguments are the files whose classes
  // are checked.
  for (const fs::path& css : stylesheets) command += " --css '" + css.string() + "'";
  for (const fs::path& file : files) command += " '" + file.string() + "'";
  const auto run = basic_test::run_command(command);
  // A non-zero exit fails the test and prints the script's output.
  EXPECT_EQ(run.exit_code, 0) << run.output;
}

}  // namespace
}  // namespace mivora
