// The shared utility script js/common.js, run under node with a minimal page stand-in.

#include <gtest/gtest.h>

#include "basic_test_support.h"

namespace mivora {
namespace {

using basic_test::parse;
using basic_test::ScratchDir;

// Just enough of a browser and of jQuery for common.js to load; the functions under test
// do not touch the page.
constexpr std::string_view kPageStandIn = R"(
global.window = { addEventListener: function () {} };
global.document = { addEventListener: function () {}, querySelectorAll: function () { return []; } };
global.$ = function () { return { on: function () {}, addClass: function () {}, removeClass: function () {} }; };
)";

// Generates common.js for `app_config`, then runs `body` after it; returns what it printed.
std::string run_common(const ScratchDir& out, std::string_view app_config, std::string_view body) {
  // Builds a payload that holds only appConfig and writes the shared files into out. On failure it
  // records a non-fatal failure and returns an empty string, so the caller's comparison fails as
  // well.
  VanillaJsBasicPlugin plugin;
  auto written =
      plugin.generate_shared_files(parse(std::string(R"({"appConfig": )") + std::string(app_config) + "}"), out.path());
  if (!written) {
    ADD_FAILURE() << basic_test::load_failed_message(written.error());
    return {};
  }
  const auto run = test_support::run_node(std::string(kPageStandIn) + out.read("js/common.js") + "\n" + std::string(body));
  EXPECT_EQ(run.exit_code, 0) << run.output;
  return run.output;
}

TEST(BasicCommonScript, EscapeHtmlKeepsFalsyValuesAndQuotes) {
  if (!basic_test::node_available()) GTEST_SKIP() << "node is not installed";
  ScratchDir out;
  // 0 and false come back as text, while null, undefined and '' all come back empty. Angle
  // brackets, double quotes, ampersands and apostrophes are escaped.
  const std::string printed = run_common(out, "{}", R"(
console.log(JSON.stringify([escapeHtml(0), escapeHtml(false), escapeHtml(null), escapeHtml(undefined), escapeHtml(''),
                            escapeHtml('<a href="x">Tom & Jerry\'s</a>')]));
)");
  EXPECT_EQ(printed, R"(["0","false","","","","&lt;a href=&quot;x&quot;&gt;Tom &amp; Jerry&#39;s&lt;/a&gt;"])"
                     "\n");
}

TEST(BasicCommonScript, NumberFormatDefaults) {
  if (!basic_test::node_available()) GTEST_SKIP() << "node is not installed";
  const char* body = "console.log(JSON.stringify([NUMBER_LOCALE, CURRENCY_PREFIX, THOUSAND_SEP, DECIMAL_SEP]));\n";
  struct Case {
    const char* app_config;
    const char* expected;
  };
  // An absent numberFormat, a null numberFormat and null members all fall back to en-US and "Rp ".
  // The separators follow the locale: id-ID gives "." for thousands and "," for decimals.
  const Case cases[] = {
      {"{}", R"(["en-US","Rp ",",","."])"},
      {R"({"numberFormat": null})", R"(["en-US","Rp ",",","."])"},
      {R"({"numberFormat": {"locale": null, "currencyPrefix": null}})", R"(["en-US","Rp ",",","."])"},
      {R"({"numberFormat": {"locale": "id-ID", "currencyPrefix": "IDR "}})", R"(["id-ID","IDR ",".",","])"},
  };
  for (const Case& c : cases) {
    // Each case gets a fresh directory, so one generation cannot leave files behind for the next.
    ScratchDir out;
    EXPECT_EQ(run_common(out, c.app_config, body), std::string(c.expected) + "\n") << c.app_config;
  }
}

TEST(BasicCommonScript, ParseNumberReadsBackWhatFormatNumberWrote) {
  if (!basic_test::node_available()) GTEST_SKIP() << "node is not installed";
  // Amounts written by formatCurrency with two decimals read back exactly in each of the four
  // locales. Empty text, null and text without digits all read as 0.
  const char* body = R"(
var values = [1234567.5, -42.25, 0, 1000];
console.log(JSON.stringify(values.map(function (v) { return parseNumber(formatCurrency(v, 2)); })));
console.log(JSON.stringify([parseNumber(''), parseNumber(null), parseNumber('abc')]));
)";
  const char* expected = "[1234567.5,-42.25,0,1000]\n[0,0,0]\n";
  for (const char* locale : {"en-US", "id-ID", "de-DE", "fr-FR"}) {
    ScratchDir out;
    const std::string config = std::string(R"({"numberFormat": {"locale": ")") + locale + R"("}})";
    EXPECT_EQ(run_common(out, config, body), expected) << locale;
  }
  ScratchDir out;
  // Under id-ID the "Rp " prefix is skipped, the dots are read as thousands separators and the
  // comma as the decimal point, which gives 1234567.5.
  EXPECT_EQ(
      run_common(out, R"({"numberFormat": {"locale": "id-ID"}})", "console.log(parseNumber('Rp 1.234.567,5'));\n"),
      "1234567.5\n");
}

TEST(BasicCommonScript, PrefixAndLocaleTextsCannotBreakTheScript) {
  SKIP_WITHOUT_NODE();
  struct Case {
    const char* app_config;
    const char* body;
    const char* expected;
  };
  // An apostrophe and a backslash in the prefix reach the JavaScript string unchanged;
  // JSON.stringify shows the backslash doubled.
  const Case cases[] = {
      {R"({"numberFormat": {"currencyPrefix": "it's \\ "}})", "console.log(JSON.stringify(CURRENCY_PREFIX));\n",
       "\"it's \\\\ \"\n"},
      // The prefix is held as typed; where an amount goes into markup it is escaped there.
      {R"({"numberFormat": {"currencyPrefix": "R&D \"x\" <b> "}})",
       "console.log(JSON.stringify([CURRENCY_PREFIX, parseNumber(formatCurrency(5)), escapeHtml(formatCurrency(5))]));\n",
       R"(["R&D \"x\" <b> ",5,"R&amp;D &quot;x&quot; &lt;b&gt; 5"])"
       "\n"},
      // A locale the browser does not know writes numbers as en-US does instead of failing.
      {R"({"numberFormat": {"locale": "en_US"}})", "console.log(JSON.stringify([NUMBER_LOCALE, formatNumber(1234.5, 2)]));\n",
       R"(["en-US","1,234.50"])"
       "\n"},
  };
  for (const Case& c : cases) {
    ScratchDir out;
    EXPECT_EQ(run_common(out, c.app_config, c.body), c.expected) << c.app_config;
  }
}

}  // namespace
}  // namespace mivora
