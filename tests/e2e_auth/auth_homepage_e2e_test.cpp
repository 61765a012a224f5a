// The real program and index.html of a vanilla-js-auth application: the homepage copy of a
// page, its archives, the way back to the default landing page, and the user's own page.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "auth_project.h"

namespace mivora::auth_e2e {
namespace {

using Texts = std::vector<std::string>;

const std::string kMarker =
    "<!-- Mivora-Dedadiza:HomepageGenerated pageId=\"orders\". Remove the \"homepage\" field from app-config.json "
    "and re-run generate to revert to the default landing page. -->";

const std::string kOwnPage = "<!DOCTYPE html>\n<html><body>my own start page</body></html>\n";

bool listed(const Texts& paths, const std::string& path) {
  return std::find(paths.begin(), paths.end(), path) != paths.end();
}

TEST(AuthHomepageE2E, ThePageIsCopiedWithTheMarkerOnEveryRun) {
  Project p(payload_text(R"("homepage": "orders")"));
  const RunResult first = p.generate();
  ASSERT_EQ(first.exit_code, 0) << first.out << first.err;
  const Texts written = report_of(first).written;
  ASSERT_GE(written.size(), 3u);
  EXPECT_EQ(Texts(written.end() - 3, written.end()), (Texts{"orders.html", "js/orders.js", "index.html"}));
  EXPECT_EQ(std::count(written.begin(), written.end(), "index.html"), 1);

  const std::string html = p.read("orders.html");
  const std::size_t first_line = html.find('\n') + 1;
  EXPECT_EQ(p.read("index.html"), html.substr(0, first_line) + kMarker + "\n" + html.substr(first_line));

  const RunResult second = p.generate();
  ASSERT_EQ(second.exit_code, 0) << second.out << second.err;
  EXPECT_EQ(report_of(second).archived,
            (Texts{"orders.html.archive.000", "js/orders.js.archive.000", "index.html.archive.000"}));
  const RunResult third = p.generate();
  ASSERT_EQ(third.exit_code, 0);
  EXPECT_TRUE(listed(report_of(third).archived, "index.html.archive.001"));
  EXPECT_EQ(p.read("index.html.archive.001"), p.read("index.html"));

  // Without `homepage` the marked copy is moved aside and the default landing page written.
  p.set_payload(payload_text());
  const RunResult back = p.generate();
  ASSERT_EQ(back.exit_code, 0) << back.out << back.err;
  EXPECT_TRUE(listed(report_of(back).written, "index.html"));
  EXPECT_TRUE(listed(report_of(back).archived, "index.html.archive.002"));
  EXPECT_EQ(p.read("index.html").find("HomepageGenerated"), std::string::npos);
  EXPECT_NE(p.read("index.html").find("<title>Dashboard - Shop</title>"), std::string::npos);
}

// Without `homepage`, an index.html is replaced only when it carries the marker within its
// first 4096 bytes.
TEST(AuthHomepageE2E, LandingPageLeavesTheUsersIndexAlone) {
  const std::string euro = "\xE2\x82\xAC";
  std::string across = "<!DOCTYPE html>\n" + kMarker + "\n";
  across += std::string(4096 - across.size() - 1, 'a') + euro + "</html>\n";

  struct Case {
    std::string name;
    std::string index;
    bool replaced;
  };
  const Case cases[] = {
      {"own page", kOwnPage, false},
      {"hand-written marker", "<html><!--Mivora-Dedadiza:HomepageGenerated--></html>", true},
      {"marker beyond 4096 bytes", std::string(4096, ' ') + kMarker, false},
      {"character across byte 4096", across, true},
  };
  for (const Case& c : cases) {
    Project p;
    p.write("index.html", c.index);
    const RunResult r = p.generate();
    ASSERT_EQ(r.exit_code, 0) << r.out << r.err;
    const Report report = report_of(r);
    EXPECT_EQ(listed(report.written, "index.html"), c.replaced) << c.name;
    EXPECT_EQ(listed(report.archived, "index.html.archive.000"), c.replaced) << c.name;
    EXPECT_EQ(p.read("index.html") == c.index, !c.replaced) << c.name;
    if (c.replaced) {
      EXPECT_EQ(p.read("index.html.archive.000"), c.index) << c.name;
    }
  }
}

// Making a page the homepage moves the user's page aside, never deleting it.
TEST(AuthHomepageE2E, HomepageArchivesTheUsersIndex) {
  Project p(payload_text(R"("homepage": "orders")"));
  p.write("index.html", kOwnPage);
  const RunResult r = p.generate();
  ASSERT_EQ(r.exit_code, 0) << r.out << r.err;
  EXPECT_EQ(report_of(r).archived, Texts{"index.html.archive.000"});
  EXPECT_EQ(p.read("index.html.archive.000"), kOwnPage);
  EXPECT_NE(p.read("index.html").find(kMarker), std::string::npos);
}

}  // namespace
}  // namespace mivora::auth_e2e
