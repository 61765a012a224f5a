// The real program on a vanilla-js-auth dashboard page: the page script's config block as
// it stands in js/{pageId}.js, the runtime scripts, the navigation hint on the console, and
// the page's files archived on the next run.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "auth_project.h"

namespace mivora::auth_e2e {
namespace {

using Texts = std::vector<std::string>;

// The page all three tests share: one row holding a single column of base span 12, which carries
// one progress widget fed from the "main" data source. Its pageGroup is "Reports".
const std::string kDash = R"({"pageId": "dash", "pageType": "dashboard", "pageTitle": "Sales", "pageGroup": ["Reports"],
    "dataSources": {"main": {"url": "http://localhost:3000/api/dash"}},
    "rows": [{"columns": [{"colSpan": {"base": 12}, "widgets": [{"widgetId": "w1", "widgetType": "progress",
                                                                 "title": "Goal", "dataSource": "main"}]}]}]})";

// The block must appear verbatim in js/dash.js. It holds the page's fields re-indented by four
// spaces, with pageType and pageGroup absent, so a change of layout or an extra field fails the
// test.
const std::string kConfigBlock = R"(const DASHBOARD_CONFIG = {
    "pageId": "dash",
    "pageTitle": "Sales",
    "dataSources": {
        "main": {
            "url": "http://localhost:3000/api/dash"
        }
    },
    "rows": [
        {
            "columns": [
                {
                    "colSpan": {
                        "base": 12
                    },
                    "widgets": [
                        {
                            "widgetId": "w1",
                            "widgetType": "progress",
                            "title": "Goal",
                            "dataSource": "main"
                        }
                    ]
                }
            ]
        }
    ]
};)";

// Compared exactly, including the two-space indent and the trailing newline. The label in the
// example equals the page's pageTitle, "Sales".
const std::string kHint =
    "  WARN: Dashboard page 'dash' generated. Add a navigation entry to app-config.json (or its 'navigation' block) so "
    "it appears in the sidebar, for example: { \"pageRef\": \"dash\", \"label\": \"Sales\", \"icon\": "
    "\"chart-pie-simple\", \"type\": \"page\" }\n";

TEST(AuthDashboardE2E, ConfigBlockRuntimesAndTheNavigationHint) {
  Project p(payload_text("", kDash));
  const RunResult r = p.generate();
  ASSERT_EQ(r.exit_code, 0) << r.out << r.err;
  // Uses find rather than equality because the script holds more than the config block.
  EXPECT_NE(p.read("js/dash.js").find(kConfigBlock), std::string::npos) << p.read("js/dash.js");
  const Texts written = report_of(r).written;
  // Checks membership only; the order of these writes is not tested here.
  for (const char* path : {"js/dashboard-runtime.js", "js/dashboard-grid-runtime.js", "dash.html", "js/dash.js"})
    EXPECT_NE(std::find(written.begin(), written.end(), path), written.end()) << path;
  // The hint is looked for only after the "Warnings:" heading, so the same text printed earlier in
  // the report would not pass.
  const std::size_t warnings = r.out.find("Warnings:\n");
  ASSERT_NE(warnings, std::string::npos) << r.out;
  EXPECT_NE(r.out.find(kHint, warnings), std::string::npos) << r.out;

  // The next run moves the page's files aside.
  const RunResult again = p.generate();
  ASSERT_EQ(again.exit_code, 0) << again.out << again.err;
  const Texts archived = report_of(again).archived;
  // This guard keeps the two-element slice below inside the vector when fewer paths were archived.
  ASSERT_GE(archived.size(), 2u);
  // Only the last two archived entries are compared: the page's html before its script, each with
  // suffix .archive.000 as the first archive of its path.
  EXPECT_EQ(Texts(archived.end() - 2, archived.end()), (Texts{"dash.html.archive.000", "js/dash.js.archive.000"}));
}

TEST(AuthDashboardE2E, ANavigationGroupLeadingToThePageSilencesTheHint) {
  // The group's children point at the page, so the dashboard is reachable from the sidebar and no
  // hint is expected.
  Project p(payload_text(R"("navigation": {"items": [{"type": "group", "label": "Reports", "icon": "chart",
                                                         "children": [{"pageRef": "dash"}]}]})",
                         kDash));
  const RunResult r = p.generate();
  ASSERT_EQ(r.exit_code, 0) << r.out << r.err;
  // Searching for the hint's opening words catches the whole warning, whatever its wording after
  // them.
  EXPECT_EQ(r.out.find("Dashboard page 'dash'"), std::string::npos) << r.out;
}

TEST(AuthDashboardE2E, TheHomepageDashboardWritesIndexBetweenItsFiles) {
  Project p(payload_text(R"("homepage": "dash")", kDash));
  const RunResult r = p.generate();
  ASSERT_EQ(r.exit_code, 0) << r.out << r.err;
  const Texts written = report_of(r).written;
  ASSERT_GE(written.size(), 3u);
  // With "homepage": "dash", index.html is written between the page's html and its script.
  EXPECT_EQ(Texts(written.end() - 3, written.end()), (Texts{"dash.html", "index.html", "js/dash.js"}));
  // The index copy carries the HomepageGenerated marker naming the page.
  EXPECT_NE(p.read("index.html").find("HomepageGenerated pageId=\"dash\""), std::string::npos);

  // Again: the page's own files are moved aside first, then the homepage copy.
  const RunResult again = p.generate();
  ASSERT_EQ(again.exit_code, 0) << again.out << again.err;
  const Texts archived = report_of(again).archived;
  ASSERT_GE(archived.size(), 3u);
  // The archive order differs from the write order: index.html is archived last, after both page
  // files.
  EXPECT_EQ(Texts(archived.end() - 3, archived.end()),
            (Texts{"dash.html.archive.000", "js/dash.js.archive.000", "index.html.archive.000"}));
  const Texts rewritten = report_of(again).written;
  // The second run rewrites the three files in the same order as the first.
  EXPECT_EQ(Texts(rewritten.end() - 3, rewritten.end()), (Texts{"dash.html", "index.html", "js/dash.js"}));
}

}  // namespace
}  // namespace mivora::auth_e2e
