// Every theme icon name the program can emit draws its own Bootstrap Icons glyph: the names
// written in the sources (generators, templates, runtimes, wherever they live under src/) and
// the defaults that payload-driven icons fall back to must all be in the icon table; names
// that payloads and back ends bring draw a glyph of their own too.

#include <gtest/gtest.h>

#include <re2/re2.h>

#include <filesystem>
#include <set>
#include <string>

#include "../support/files.h"
#include "../support/json_fixture.h"
#include "theme_paths.h"

namespace mivora {
namespace {

namespace fs = std::filesystem;

const fs::path kIconMap = "src/plugins/builtin/vanilla_js_auth/assets/icons/icon-map.json";

std::set<std::string> mapped_names() {
  const JsonValue map = test_support::parse_fixture(test_support::read_file(theme_test::source_dir() / kIconMap));
  std::set<std::string> names;
  if (const JsonValue* icons = map.get("icons"))
    for (const auto& [name, glyph] : icons->as_object()) names.insert(name);
  return names;
}

// "ki-{name}" in every source, template and script under src/; the style classes
// (ki-outline and its siblings) are not icon names.
std::set<std::string> emitted_names() {
  const RE2 icon(R"(\bki-([a-z0-9]+(?:-[a-z0-9]+)*))");
  const std::set<std::string> styles = {"outline", "duotone", "solid", "filled"};
  std::set<std::string> names;
  for (const auto& entry : fs::recursive_directory_iterator(theme_test::source_dir() / "src")) {
    const std::string ext = entry.path().extension().string();
    if (!entry.is_regular_file() || (ext != ".cpp" && ext != ".h" && ext != ".j2" && ext != ".js" && ext != ".html"))
      continue;
    const std::string text = test_support::read_file(entry.path());
    re2::StringPiece input(text);
    std::string name;
    while (RE2::FindAndConsume(&input, icon, &name))
      if (!styles.contains(name)) names.insert(name);
  }
  return names;
}

TEST(ThemeIcons, EveryNameTheProgramEmitsIsMapped) {
  const std::set<std::string> mapped = mapped_names();
  ASSERT_GE(mapped.size(), 100u);
  std::set<std::string> emitted = emitted_names();
  // Names the generators use today, so that the scan above cannot quietly find nothing.
  for (const char* name : {"cross", "down", "file-down", "plus", "trash"})
    EXPECT_TRUE(emitted.contains(name)) << name << " was not found in the sources";
  // Defaults of icons that come from the payload, and the names of the application shell,
  // dashboards and login pages, whose templates put them together at run time.
  for (const char* name : {"package",
                           "element-2",
                           "home",
                           "abstract-14",
                           "chart-pie-simple",
                           "questionnaire-tablet",
                           "arrow-up",
                           "arrow-down",
                           "exit-right",
                           "entrance-right",
                           "information-5",
                           "code",
                           "cube-2",
                           "lock-2",
                           "data",
                           "notepad",
                           "flash-circle",
                           "basket",
                           "dots-horizontal",
                           "magnifier",
                           "filter",
                           "arrows-circle",
                           "check"})
    emitted.insert(name);
  for (const std::string& name : emitted) EXPECT_TRUE(mapped.contains(name)) << "ki-" << name << " is not mapped";
}

// The glyph a rule of the assembled icon stylesheet gives `selector` (the text between the
// quotes of its content, e.g. \f2e0), or "" when it has no such rule.
std::string glyph_of(const std::string& css, const std::string& selector) {
  const RE2 rule("(?s)" + RE2::QuoteMeta(selector) + R"re(::before\s*\{[^}]*?content:\s*"([^"]*)")re");
  std::string glyph;
  RE2::PartialMatch(css, rule, &glyph);
  return glyph;
}

TEST(ThemeIcons, NamesOfPayloadsAndBackEndsDrawAGlyphOfTheirOwn) {
  const std::string css =
      test_support::read_file(theme_test::theme_tree() / "plugins/global/plugins.bundle.css");
  const std::string fallback = glyph_of(css, ".ki-outline");
  ASSERT_FALSE(fallback.empty());
  // A name that Bootstrap Icons has draws that glyph: a dashboard list's "cup", the workflow
  // buttons' "x-circle" and "arrow-counterclockwise", an icon a back end sends.
  for (const char* name : {"cup", "x-circle", "arrow-counterclockwise", "receipt", "box", "arrow-up-right", "cart3"}) {
    const std::string drawn = glyph_of(css, std::string(".ki-outline.ki-") + name);
    EXPECT_FALSE(drawn.empty()) << name;
    EXPECT_EQ(drawn, glyph_of(css, std::string(".bi-") + name)) << name;
  }
  // The table's own choice stays where a theme name and a Bootstrap Icons name meet.
  EXPECT_EQ(glyph_of(css, ".ki-outline.ki-filter"), glyph_of(css, ".bi-funnel"));
  // Theme names that dashboards and workflows use, which Bootstrap Icons lacks, are mapped.
  for (const char* name : {"coffee", "delivery-time", "discount", "double-check", "purchase", "element-1",
                           "arrow-circle-right", "calendar-add", "support-24"}) {
    const std::string drawn = glyph_of(css, std::string(".ki-outline.ki-") + name);
    EXPECT_FALSE(drawn.empty()) << name;
    EXPECT_NE(drawn, fallback) << name;
  }
  // Anything else keeps the neutral fallback.
  EXPECT_EQ(glyph_of(css, ".ki-outline.ki-nosuchicon"), "");
}

}  // namespace
}  // namespace mivora
