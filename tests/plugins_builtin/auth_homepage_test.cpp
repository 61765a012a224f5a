// The homepage copy of a vanilla-js-auth page and the marker that tells a generated index.html
// from the user's own.

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>

#include "basic_test_support.h"
#include "plugins/builtin/vanilla_js_auth/vanilla_js_auth_homepage.h"

namespace mivora {
namespace {

using basic_test::parse;
using basic_test::ScratchDir;

// The exact marker that homepage_html writes for a page whose pageId is "orders", which matches
// the payload and page below; each expected text in the first test is built from it, and the scan
// cases reuse it as a marker of realistic length.
const std::string kMarker =
    "<!-- Mivora-Dedadiza:HomepageGenerated pageId=\"orders\". Remove the \"homepage\" field from app-config.json "
    "and re-run generate to revert to the default landing page. -->";

TEST(AuthHomepage, MarkerGoesAfterTheDoctypeLine) {
  struct Case {
    const char* html;
    std::string expected;
  };
  // Taken together, the cases show the rule. The marker goes after the first line only when that
  // line starts with upper-case "<!DOCTYPE" and ends in a line break; a lower-case doctype, or one
  // with no line break, gets the marker in front. The marker's own line always ends in "\n", even
  // after a "\r\n" doctype, and empty input yields only the marker and its newline.
  const Case cases[] = {
      {"<!DOCTYPE html>\n<html></html>\n", "<!DOCTYPE html>\n" + kMarker + "\n<html></html>\n"},
      {"<!DOCTYPE html>\r\n<html>\r\n</html>", "<!DOCTYPE html>\r\n" + kMarker + "\n<html>\r\n</html>"},
      {"<!doctype html>\n<html></html>", kMarker + "\n<!doctype html>\n<html></html>"},
      {"<!DOCTYPE html><html></html>", kMarker + "\n<!DOCTYPE html><html></html>"},
      {"<!DOCTYPE\n", "<!DOCTYPE\n" + kMarker + "\n"},
      {"", kMarker + "\n"},
  };
  // The homepage names the page by its pageId, the one pairing for which homepage_html returns
  // text instead of nullopt.
  const JsonValue payload = parse(R"({"homepage": "orders"})");
  const JsonValue page = parse(R"({"pageId": "orders"})");
  for (const Case& c : cases) EXPECT_EQ(homepage_html(payload, page, c.html), c.expected) << c.html;
}

TEST(AuthHomepage, OnlyTheNamedPageIsCopied) {
  // Each pair fails the match: the homepage is missing or not a string, its letter case or a
  // trailing space differs from pageId, or an empty homepage meets a page with no pageId at all.
  const std::pair<const char*, const char*> cases[] = {
      {R"({})", R"({"pageId": "orders"})"},
      {R"({"homepage": 5})", R"({"pageId": 5})"},
      {R"({"homepage": "Orders"})", R"({"pageId": "orders"})"},
      {R"({"homepage": "orders"})", R"({"pageId": "orders "})"},
      {R"({"homepage": ""})", R"({})"},
  };
  for (const auto& [payload, page] : cases)
    EXPECT_EQ(homepage_html(parse(payload), parse(page), "<!DOCTYPE html>\n"), std::nullopt) << payload << page;
}

TEST(AuthHomepage, MarkerIsLookedForInTheFirstBytes) {
  const std::string filler(HOMEPAGE_MARKER_SCAN_BYTES, 'x');
  const std::string euro = "\xE2\x82\xAC";
  // The marker on line 2 and a three-byte character across byte 4096.
  std::string across = "<!DOCTYPE html>\n" + kMarker + "\n";
  // Pads to one byte short of HOMEPAGE_MARKER_SCAN_BYTES, so the character begins on the last
  // scanned byte: with a 4096-byte limit it fills bytes 4095 to 4097, which the three assertions
  // pin.
  across += std::string(HOMEPAGE_MARKER_SCAN_BYTES - across.size() - 1, 'a') + euro + "tail";
  ASSERT_GT(across.size(), HOMEPAGE_MARKER_SCAN_BYTES);
  ASSERT_LT(across.find(euro), HOMEPAGE_MARKER_SCAN_BYTES);
  ASSERT_GT(across.find(euro) + euro.size(), HOMEPAGE_MARKER_SCAN_BYTES);

  struct Case {
    std::string content;
    bool marked;
  };
  // A marker counts only inside an HTML comment, with any whitespace after "<!--"; a stray ">"
  // after the name, a lower-case prefix or an unclosed comment does not count. A marker that ends
  // exactly at the limit is found, one that starts at it is not, and a character cut by the limit
  // still reads as valid.
  const Case cases[] = {
      {"<!DOCTYPE html>\n" + kMarker + "\n<html></html>", true},
      {"<p>mine</p><!--Mivora-Dedadiza:HomepageGenerated-->", true},
      {"<!--\t\n Mivora-Dedadiza:HomepageGenerated\nanything -->", true},
      {"<!--\xC2\xA0Mivora-Dedadiza:HomepageGenerated-->", true},
      {"<!-- Mivora-Dedadiza:HomepageGenerated > -->", false},
      {"<!-- mivora-dedadiza:HomepageGenerated -->", false},
      {"<!-- Mivora-Dedadiza:HomepageGenerated", false},
      {"<html>my own page</html>", false},
      {filler + kMarker, false},
      {filler.substr(0, HOMEPAGE_MARKER_SCAN_BYTES - kMarker.size()) + kMarker + "more", true},
      {across, true},
      // Not UTF-8 before the limit, or a short file that ends in the middle of a character.
      {kMarker + "\xFF" + filler, false},
      {kMarker + "\xE2\x82", false},
      {"", false},
  };
  for (const Case& c : cases) {
    // Each case gets a fresh folder, so an index.html from an earlier case cannot leak into the
    // next check.
    ScratchDir out;
    out.write("index.html", c.content);
    // value() requires the check itself to succeed; only the boolean it carries is compared.
    EXPECT_EQ(has_homepage_marker(out.path()).value(), c.marked) << c.content.substr(0, 80);
  }

  // A folder without index.html, and one where index.html is a directory, both read as unmarked
  // rather than as an error.
  ScratchDir none;
  EXPECT_FALSE(has_homepage_marker(none.path()).value());
  std::filesystem::create_directory(none.path() / "index.html");
  EXPECT_FALSE(has_homepage_marker(none.path()).value());
}

}  // namespace
}  // namespace mivora
