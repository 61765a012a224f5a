// Runs every case of the template corpus (tests/template/corpus) through an engine
// environment set up the way the program sets it up: the final line end kept, HTML
// escaping for names ending with ".html" or ".html.j2".

#include <gtest/gtest.h>

#include <map>

#include "corpus_case.h"
#include "template/engine/environment.h"
#include "test_json.h"

namespace te = mivora::template_engine;

namespace {

std::string corpus_dir() { return std::string(MD_TEST_DATA_DIR) + "/../corpus"; }

std::string run_case(const CorpusCase& c) {
  std::map<std::string, std::string> sources(c.templates.begin(), c.templates.end());
  te::Environment env;
  env.set_keep_trailing_newline(true);
  env.set_auto_escape([](std::string_view n) { return n.ends_with(".html") || n.ends_with(".html.j2"); });
  env.set_loader([&](std::string_view name) -> te::Result<std::optional<std::string>> {
    auto it = sources.find(std::string(name));
    if (it == sources.end()) return std::optional<std::string>();
    return std::optional<std::string>(it->second);
  });
  env.set_limits(te::Limits{});
  auto r = env.render(c.templates.front().first, parse_test_json(c.context));
  return r ? "OUTPUT:" + *r : "ERROR:" + r.error().to_string();
}

}  // namespace

TEST(TemplateCorpus, EveryCaseRendersAsFrozen) {
  auto files = corpus_files(corpus_dir());
  ASSERT_FALSE(files.empty());
  std::size_t count = 0;
  for (const auto& f : files) {
    for (const auto& c : read_corpus_file(f)) {
      ++count;
      ASSERT_FALSE(c.templates.empty()) << c.file << ": " << c.title;
      std::string expected = (c.expects_error ? "ERROR:" : "OUTPUT:") + c.expected;
      EXPECT_EQ(run_case(c), expected) << c.file << ": " << c.title;
    }
  }
  EXPECT_GT(count, 0u);
}
