// The real program on payloads whose every free text is hostile: `validate` accepts them (no
// name is hostile), `generate` writes the application, every script parses and holds no
// "</script", and no page holds the text raw. Names that would break a script are refused.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "../support/hostile_texts.h"
#include "../support/node_check.h"
#include "../support/run_program.h"
#include "../support/text.h"
#include "json/json_writer.h"

namespace mivora {
namespace {

namespace fs = std::filesystem;
using test_support::RunResult;
using test_support::TempDir;

// For each hostile text, a fresh folder gets a payload whose free texts are that text, and
// generate must succeed. Both pages must hold the text only escaped. Both scripts must lack
// "</script" and, where node exists, must parse.
TEST(HostileTextE2E, EveryTemplateContextEscapesIt) {
  const bool node = test_support::node_available();
  for (const auto& hostile : test_support::hostile_texts()) {
    // Labels every failure inside this iteration with the case's description.
    SCOPED_TRACE(hostile.what);
    TempDir dir;
    // The payload is built as a JSON value and pretty-printed, so the hostile text reaches the
    // program through ordinary JSON escaping.
    const fs::path payload = dir.write("app.json", to_json_pretty(test_support::hostile_payload(hostile.text)));
    const fs::path out = dir.path() / "out";
    const RunResult r =
        test_support::run_program({"generate", "-p", payload.string(), "-o", out.string()}, {.cwd = dir.path()});
    ASSERT_EQ(r.exit_code, 0) << r.out << r.err;

    for (const char* page : {"index.html", "hostile.html"}) {
      const std::string html = test_support::read_file(out / page);
      EXPECT_FALSE(test_support::raw_in_markup(html, hostile.text)) << page << ":\n" << html;
    }
    for (const char* script : {"js/common.js", "js/hostile.js"}) {
      EXPECT_FALSE(test_support::contains(test_support::read_file(out / script), "</script")) << script;
      if (node) {
        const auto check = test_support::node_check_file(out / script);
        EXPECT_EQ(check.exit_code, 0) << script << ": " << check.output;
      }
    }
  }
  // The skip comes after the loop, so the markup and "</script" checks still run without node;
  // only the report marks the test as skipped.
  if (!node) GTEST_SKIP() << "node is not installed: the scripts were not parsed";
}

TEST(HostileTextE2E, ANameThatCannotBeAnIdentifierIsRefusedAndNothingIsWritten) {
  // Starts from a harmless payload, so the only fault is the field name set below.
  JsonValue payload = test_support::hostile_payload("plain");
  JsonValue& page = payload.get("pages")->as_array()[0];
  // The name mixes a quote, a hyphen, a space and angle brackets, none of which an identifier
  // allows.
  page.get("fields")->as_array()[0].as_object().set("name", "it's-a <name>");

  TempDir dir;
  const fs::path file = dir.write("app.json", to_json_pretty(payload));
  const fs::path out = dir.path() / "out";
  // validate and generate must both report this same message.
  const std::string expected =
      "fields[0].name 'it's-a <name>' of page 'hostile' must be letters, digits and underscores, with a letter "
      "before any digit";

  const RunResult validate = test_support::run_program({"validate", "-p", file.string()}, {.cwd = dir.path()});
  EXPECT_EQ(validate.exit_code, 1);
  EXPECT_TRUE(test_support::contains(validate.out, expected)) << validate.out;

  const RunResult generate =
      test_support::run_program({"generate", "-p", file.string(), "-o", out.string()}, {.cwd = dir.path()});
  EXPECT_EQ(generate.exit_code, 1);
  // generate's message is searched on stdout and stderr together, so either stream may carry it.
  EXPECT_TRUE(test_support::contains(generate.out + generate.err, expected)) << generate.out << generate.err;
  // `out` is never created: the refusal happens before any folder is made.
  EXPECT_FALSE(fs::exists(out));
}

}  // namespace
}  // namespace mivora
