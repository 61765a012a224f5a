// Inputs that try to exhaust the stack, the memory or the time end in an error value, and
// every input the fuzzer once crashed on renders to completion.

#include <gtest/gtest.h>
#include <pthread.h>

#include <filesystem>

#include "../../support/files.h"
#include "fuzz_setup.h"

namespace {

// Joins n copies of s; n of zero or less gives an empty string.
std::string repeat(const std::string& s, int n) {
  std::string r;
  for (int i = 0; i < n; ++i) r += s;
  return r;
}

}  // namespace

// Each source is rendered through the fuzz setup under a ".js.j2" name and must fail with an error
// that begins with its listed text; the cases cover parser nesting, call depth, step count, range
// size, text length and value nesting.
TEST(TemplateLimits, HostileTemplatesEndInAnError) {
  struct Case {
    std::string title;
    std::string source;
    std::string error_starts_with;
  } cases[] = {
      {"deep brackets", "{{ " + repeat("(", 100000) + "1" + repeat(")", 100000) + " }}",
       "syntax error: template nests too deeply"},
      {"deep blocks", repeat("{% if true %}", 50000), "syntax error: template nests too deeply"},
      {"long chain", "{{ 1" + repeat(" ~ 1", 100000) + " }}", "syntax error: expression nests too deeply"},
      {"long filter chain", "{{ 'a'" + repeat("|lower", 100000) + " }}", "syntax error: expression nests too deeply"},
      {"endless recursion", "{% macro r() %}{{ r() }}{% endmacro %}{{ r() }}", "limit exceeded: calls nest too deeply"},
      // Each level holds more frames than a bare call: the stack runs out before the depth
      // limit in builds with big frames (sanitizers, no optimisation), and even in release
      // once blocks nest inside the macro.
      {"recursion through an operand", "{% macro r(n) %}{{ r( 1)+ n }}{% endmacro %}{{ r(0) }}",
       "limit exceeded: calls nest too deeply"},
      {"recursion under nested blocks",
       "{% macro r() %}" + repeat("{% if true %}", 100) + "{{ r() }}" + repeat("{% endif %}", 100) +
           "{% endmacro %}{{ r() }}",
       "limit exceeded: calls nest too deeply"},
      {"recursion inside nested parentheses",
       "{% macro r() %}{{ " + repeat("(", 40) + "r()" + repeat(" ~ 1)", 40) + " }}{% endmacro %}{{ r() }}",
       "limit exceeded: calls nest too deeply"},
      {"nested loops", "{% for a in range(100000) %}{% for b in range(100000) %}{% endfor %}{% endfor %}",
       "limit exceeded: render took too many steps"},
      {"huge range", "{{ range(1000000000) }}", "limit exceeded: range()"},
      {"big ranges in a loop", "{% for i in range(20000) %}{{ range(1000000) | length }}{% endfor %}",
       "limit exceeded: render took too many steps"},
      {"big texts in a loop", "{% for i in range(20000) %}{{ 'x' * 1000000 }}{% endfor %}", "limit exceeded: "},
      {"string bomb", "{{ 'x' * 100000000 }}", "limit exceeded: text is too long"},
      {"doubling text",
       "{% set ns = namespace(s='ab') %}{% for i in range(60) %}{% set ns.s = ns.s ~ ns.s %}{% endfor %}",
       "limit exceeded: text is too long"},
      {"value nesting through a namespace",
       "{% set ns = namespace(v=1) %}{% for i in range(5000) %}{% set ns.v = [ns.v] %}{% endfor %}{{ ns.v }}",
       "limit exceeded: value nests too deeply"},
      {"replace bomb",
       "{% set ns = namespace(s='abc') %}{% for i in range(40) %}{% set ns.s = ns.s | replace('', ns.s) %}{% endfor %}",
       "limit exceeded: text is too long"},
  };
  for (const auto& c : cases) {
    auto r = render_fuzz_input("t.js.j2", c.source);
    ASSERT_FALSE(r) << c.title;
    // rfind with start 0 can only match at position 0, so a result of 0 means the error text
    // starts with the prefix.
    EXPECT_EQ(r.error().to_string().rfind(c.error_starts_with, 0), 0u) << c.title << ": " << r.error().to_string();
  }
}

// The limit holds on whatever stack the render runs on, not only on the main thread's.
TEST(TemplateLimits, RecursionOnASmallThreadStackEndsInAnError) {
  // Run takes the source into the new thread and brings its error text back; "rendered" marks a
  // render that succeeded where an error was required.
  struct Run {
    std::string source;
    std::string error;
  } run{"{% macro r() %}" + repeat("{% if true %}", 20) + "{{ r() }}" + repeat("{% endif %}", 20) +
            "{% endmacro %}{{ r() }}",
        ""};
  pthread_attr_t attr;
  ASSERT_EQ(pthread_attr_init(&attr), 0);
  // A 256 KiB stack, so each macro level with 20 nested blocks must be stopped by the engine's
  // depth limit before this small stack runs out.
  ASSERT_EQ(pthread_attr_setstacksize(&attr, 256 * 1024), 0);
  pthread_t thread;
  // The lambda captures nothing, so it converts to the plain function pointer that pthread_create
  // takes; its data comes only through arg.
  auto body = [](void* arg) -> void* {
    auto* r = static_cast<Run*>(arg);
    auto rendered = render_fuzz_input("t.js.j2", r->source);
    r->error = rendered ? "rendered" : rendered.error().to_string();
    return nullptr;
  };
  ASSERT_EQ(pthread_create(&thread, &attr, body, &run), 0);
  // Joining first means the thread's write to run.error is finished before it is read below.
  pthread_join(thread, nullptr);
  pthread_attr_destroy(&attr);
  EXPECT_EQ(run.error.rfind("limit exceeded: calls nest too deeply", 0), 0u) << run.error;
}

// ns.me refers back to ns, making a cycle. The render must still finish, print each namespace as
// "<namespace>" without walking its members, and reach the same two-item list through ns.me.me.l.
TEST(TemplateLimits, ANamespaceHoldingItselfIsFreedAndPrintsSafely) {
  auto r = render_fuzz_input(
      "t.js.j2",
      "{% set ns = namespace() %}{% set ns.me = ns %}{% set ns.l = [ns, ns.me] %}{{ ns.l }}{{ ns.me.me.l | length }}");
  ASSERT_TRUE(r) << r.error().to_string();
  EXPECT_EQ(*r, "[<namespace>, <namespace>]2");
}

TEST(TemplateLimits, KeptFuzzerFindingsRenderToCompletion) {
  const std::filesystem::path dir = std::filesystem::path(MD_TEST_DATA_DIR) / "regressions";
  int seen = 0;
  for (const auto& e : std::filesystem::directory_iterator(dir)) {
    // Anything that is not a regular file, and Markdown files, are skipped.
    if (!e.is_regular_file() || e.path().extension() == ".md") continue;
    std::string data = mivora::test_support::read_file(e.path());
    if (data.empty()) continue;
    // The lowest bit of the first byte picks the name and so the escaping mode: an odd byte such
    // as 0x31 gives the HTML name. The rest of the data is the template source.
    std::string name = (static_cast<unsigned char>(data[0]) & 1) ? "fuzz.html.j2" : "fuzz.js.j2";
    auto r = render_fuzz_input(name, data.substr(1));
    // Only finishing counts: a result with an error also passes, and the outcome is only logged.
    SUCCEED() << e.path() << (r ? " rendered" : " failed: " + r.error().to_string());
    ++seen;
  }
  // An empty folder would otherwise pass without rendering anything.
  EXPECT_GT(seen, 0);
}
