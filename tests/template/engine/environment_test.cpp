// The engine's own interface: settings, custom filters and tests, the loader contract and
// the error value.

#include <gtest/gtest.h>

#include "template/engine/environment.h"

namespace te = mivora::template_engine;

namespace {

// Compiles under the given name, which decides auto-escaping and is the place errors name, then
// renders into a string; a failure in either step is returned as it is. The default context is an
// empty map.
te::Result<std::string> render_source(te::Environment& env, const std::string& name, const std::string& source,
                                      const te::Value& ctx = te::Value::from_map({})) {
  auto t = env.compile(name, source);
  if (!t) return t.error();
  std::string out;
  // The first dereference opens the compile result and the second reaches the compiled template it
  // holds.
  auto r = env.render_to(**t, ctx, out);
  if (!r) return r.error();
  return out;
}

}  // namespace

// By default only one of the two final line ends is dropped, so "x\n\n" gives "x\n".
TEST(TemplateEngine, DropsOneFinalLineEndUnlessAskedToKeepIt) {
  te::Environment env;
  EXPECT_EQ(*render_source(env, "a", "x\n\n"), "x\n");
  env.set_keep_trailing_newline(true);
  EXPECT_EQ(*render_source(env, "a", "x\n\n"), "x\n\n");
}

TEST(TemplateEngine, CustomFiltersSeeTheirArgumentsAndTheEscapingMode) {
  te::Environment env;
  env.set_auto_escape([](std::string_view n) { return n.ends_with(".html"); });
  env.add_filter("wrap",
                 [](const te::FilterState& st, const te::Value& v, const te::CallArgs& a) -> te::Result<te::Value> {
                   // check takes the filter's display name, the most positional arguments and the
                   // keyword names allowed; a returned error is handed back as the filter's
                   // result, as the two-argument call below shows.
                   if (auto e = a.check("wrap filter", 1, {"with"})) return *e;
                   // The argument is found either at position 0 or under the keyword "with"; when
                   // it is absent or not a string, "*" is used.
                   const te::Value* with = a.get(0, "with");
                   std::string w = with && with->is_string() ? std::string(with->str()) : "*";
                   // st.autoescape is set only for names the callback accepts, here "a.html"; the
                   // returned plain string is escaped afterwards, so "<" turns into "&lt;".
                   return te::Value::from_string(w + std::string(v.str()) + w + (st.autoescape ? "!" : ""));
                 });
  EXPECT_EQ(*render_source(env, "a.txt", "{{ 'x' | wrap }} {{ 'x' | wrap('#') }} {{ 'x' | wrap(with='<') }}"),
            "*x* #x# <x<");
  EXPECT_EQ(*render_source(env, "a.html", "{{ 'x' | wrap(with='<') }}"), "&lt;x&lt;!");
  EXPECT_EQ(render_source(env, "a.txt", "{{ 'x' | wrap(1, 2) }}").error().to_string(),
            "too many arguments: wrap filter takes at most 1 argument (in a.txt:1)");
}

TEST(TemplateEngine, CustomTests) {
  te::Environment env;
  // A test gives a bool; a value that is not a string is never short.
  env.add_test("short", [](const te::Value& v, const te::CallArgs&) -> te::Result<bool> {
    return v.is_string() && v.str().size() < 3;
  });
  EXPECT_EQ(*render_source(env, "a", "{{ 'ab' is short }} {{ 'abc' is short }} {{ 'abc' is not short }}"),
            "true false true");
}

TEST(TemplateEngine, LoaderFailuresAndMissingTemplates) {
  te::Environment env;
  int calls = 0;
  // An error result is passed to the caller, an empty optional means not found, and a filled one
  // is the source.
  env.set_loader([&](std::string_view name) -> te::Result<std::optional<std::string>> {
    ++calls;
    if (name == "broken") return te::make_error(te::ErrorKind::InvalidOperation, "cannot read it");
    if (name == "ok") return std::optional<std::string>("fine");
    return std::optional<std::string>();
  });
  // The loader's error keeps its kind and text and has no "(in ...)" place, since no template was
  // read.
  EXPECT_EQ(env.render("broken", te::Value()).error().to_string(), "invalid operation: cannot read it");
  EXPECT_EQ(env.render("nope", te::Value()).error().to_string(),
            "template not found: template \"nope\" does not exist");
  EXPECT_EQ(*env.render("ok", te::Value()), "fine");
  EXPECT_EQ(*env.render("ok", te::Value()), "fine");
  EXPECT_EQ(calls, 3);  // "ok" was loaded once and then taken from the cache
}

TEST(TemplateEngine, ErrorValueCarriesKindDetailAndPlace) {
  te::Environment env;
  auto r = render_source(env, "page.txt", "line\n{{ 1 +\n}}");
  ASSERT_FALSE(r);
  const te::Error& e = r.error();
  EXPECT_EQ(e.kind, te::ErrorKind::SyntaxError);
  EXPECT_EQ(e.name, "page.txt");
  EXPECT_EQ(e.line, 3u);
  EXPECT_EQ(e.to_string(), "syntax error: " + e.detail + " (in page.txt:3)");
}

TEST(TemplateEngine, ValuesAreSharedNotCopied) {
  te::Value big = te::Value::from_string(std::string(1000, 'x'));
  te::Value list = te::Value::from_list({big, big});
  // Equal data pointers show that the list items and the original share one buffer.
  EXPECT_EQ(list.items()[0].str().data(), big.str().data());
  // as_safe gives a value marked safe that still shares the text, while big stays unmarked.
  te::Value safe = big.as_safe();
  EXPECT_TRUE(safe.is_safe());
  EXPECT_FALSE(big.is_safe());
  EXPECT_EQ(safe.str().data(), big.str().data());
}

TEST(TemplateEngine, TheContextNeedNotBeAMap) {
  te::Environment env;
  // With a list as context a name finds nothing and prints as empty.
  EXPECT_EQ(*render_source(env, "a", "[{{ x }}]", te::Value::from_list({})), "[]");
}

// Names are compared in line a word at a time: every length around a word must still tell
// texts apart by their last byte, and order them as bytes (high bytes after ASCII).
TEST(TemplateEngine, TextComparisonsOfEveryLength) {
  // Lengths from 0 to 20 give texts shorter than a word, exactly a word, and full words followed
  // by a partial tail.
  for (std::size_t n = 0; n <= 20; ++n) {
    const std::string a(n, 'k');
    std::string b = a;
    EXPECT_TRUE(te::same_text(a, b)) << n;
    if (n == 0) continue;
    // Only the last byte changes, to 'j', one below 'k', so b differs at the end and sorts first.
    b.back() = 'j';
    EXPECT_FALSE(te::same_text(a, b)) << n;
    EXPECT_TRUE(te::text_less(b, a)) << n;
    EXPECT_FALSE(te::text_less(a, b)) << n;
    // A text one byte shorter made of the same byte must not match: length counts.
    EXPECT_FALSE(te::same_text(a, a.substr(1))) << n;
  }
  // A high byte sorts after ASCII "a", so bytes compare as unsigned.
  EXPECT_TRUE(te::text_less("a", "\xC3\xA9"));
  EXPECT_TRUE(te::text_less("", "a"));
  EXPECT_FALSE(te::text_less("a", ""));
  // A map finds a key among others that share its length and first byte.
  const te::Value map = te::Value::from_map({{te::Value::from_string_view("order_id_1"), te::Value::from_int(1)},
                                             {te::Value::from_string_view("order_id_2"), te::Value::from_int(2)}});
  // Both keys have the same length and first byte and differ in the last byte; a key of the same
  // shape that is absent gives nullptr.
  ASSERT_NE(map.map().find("order_id_2"), nullptr);
  EXPECT_EQ(map.map().find("order_id_2")->as_int(), 2);
  EXPECT_EQ(map.map().find("order_id_3"), nullptr);
}
