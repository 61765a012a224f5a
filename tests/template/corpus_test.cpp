// Runs every case of the template corpus (tests/template/corpus/*.cases) through the
// program's template environment: the cases' templates are its folder, the context is
// read as JSON, and the expected error is the engine's text inside "template render error".

#include <gtest/gtest.h>

#include <map>

#include "corpus_case.h"
#include "json/json_reader.h"
#include "template/template_env.h"

using namespace mivora;

namespace {

std::string corpus_dir() { return std::string(MD_TEST_DATA_DIR) + "/corpus"; }

std::string run_case(const CorpusCase& c) {
  std::map<std::string, std::string, std::less<>> sources(c.templates.begin(), c.templates.end());
  TemplateEnv env = create_template_env([&](std::string_view name) -> std::optional<std::string> {
    auto it = sources.find(name);
    if (it == sources.end()) return std::nullopt;
    return it->second;
  });
  auto context = parse_json(c.context);
  if (!context) return "BAD CONTEXT: " + context.error().to_string();
  auto r = render_template(env, c.templates.front().first, *context);
  if (r) return "OUTPUT:" + *r;
  EXPECT_EQ(r.error().to_string(), "template render error: " + r.error().message);
  return "ERROR:" + r.error().message;
}

}  // namespace

TEST(TemplateCorpus, EveryCaseRendersAsFrozen) {
  auto files = corpus_files(corpus_dir());
  ASSERT_FALSE(files.empty());
  for (const auto& f : files) {
    auto cases = read_corpus_file(f);
    EXPECT_FALSE(cases.empty()) << f;
    for (const auto& c : cases) {
      ASSERT_FALSE(c.templates.empty()) << c.file << ": " << c.title;
      std::string expected = (c.expects_error ? "ERROR:" : "OUTPUT:") + c.expected;
      EXPECT_EQ(run_case(c), expected) << c.file << ": " << c.title;
    }
  }
}
