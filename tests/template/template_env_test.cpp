// The program's template environment: source callback, caching, auto-escape by name, JSON
// contexts, the program's filters with their exact error texts.

#include <gtest/gtest.h>

#include <map>

#include "json/json_reader.h"
#include "template/template_env.h"
#include "template/template_filters.h"

using namespace mivora;

namespace {

// A template folder held in memory, counting how often each name is asked for.
struct Folder {
  // Maps names to sources; the transparent comparator lets a string_view name be looked up without
  // building a string.
  std::map<std::string, std::string, std::less<>> files;
  // Counts loader calls per name, names that are not found included.
  std::map<std::string, int, std::less<>> asked;

  // Every call builds a new environment whose callback reads this folder through this, so the
  // Folder must outlive the environment.
  TemplateEnv env() {
    return create_template_env([this](std::string_view name) -> std::optional<std::string> {
      ++asked[std::string(name)];
      auto it = files.find(name);
      // nullopt means not found, which the environment turns into the engine's "template not
      // found" error.
      if (it == files.end()) return std::nullopt;
      return it->second;
    });
  }
};

// A parse failure is recorded as a test failure and a default JsonValue is returned, so the test
// goes on.
JsonValue json(std::string_view text) {
  auto v = parse_json(text);
  EXPECT_TRUE(v.has_value());
  return v ? *v : JsonValue();
}

// Renders one template named `name` with `source` and returns the text or the error text.
std::string render_one(const std::string& name, const std::string& source, const JsonValue& context = JsonObject{}) {
  // Each call gets its own folder and environment, so no cache is shared between calls.
  Folder f;
  f.files[name] = source;
  TemplateEnv env = f.env();
  auto r = render_template(env, name, context);
  // Both outcomes become text, so expectations compare one string whether the render worked or
  // failed.
  return r ? *r : r.error().to_string();
}

}  // namespace

TEST(TemplateEnv, KeepsTheFinalLineEnd) {
  // Unlike the engine's default, the final line end survives, even one of two.
  EXPECT_EQ(render_one("a.txt", "x {{ 1 }}\n"), "x 1\n");
  EXPECT_EQ(render_one("a.txt", "x\n\n"), "x\n\n");
}

TEST(TemplateEnv, EscapesByTheTemplateName) {
  struct Case {
    const char* name;
    bool escaped;
  } cases[] = {
      {"page.html.j2", true},
      {"index.html", true},
      {"macros/fields.html.j2", true},
      {"page.js.j2", false},
      {"app-start.bat.j2", false},
      {"PAGE.HTML", false},
      {"page.HTML.J2", false},
      {"html", false},
      {"a.htm", false},
  };
  for (const auto& c : cases) {
    // auto_escape_for and the actual render must agree. Matching is case-sensitive and needs a
    // ".html" or ".html.j2" ending, so "PAGE.HTML", "page.HTML.J2", "html" and "a.htm" stay plain.
    EXPECT_EQ(auto_escape_for(c.name) == AutoEscape::Html, c.escaped) << c.name;
    std::string out = render_one(c.name, "{{ label }}", json(R"({"label": "R&D / <Ops>"})"));
    // HTML escaping changes "/" to "&#x2f;" as well as "&", "<" and ">".
    EXPECT_EQ(out, c.escaped ? "R&amp;D &#x2f; &lt;Ops&gt;" : "R&D / <Ops>") << c.name;
  }
}

TEST(TemplateEnv, MissingAttributesAreEmptyAndFalseButFailJsStr) {
  JsonValue ctx = json(R"({"page": {"pageId": "x"}})");
  // A member of a missing member prints as empty and is false in an if, while js_str refuses it
  // because it is not a string.
  EXPECT_EQ(
      render_one("p.js.j2", "[{{ page.features.enableSearch }}]{% if page.features.enableSearch %}on{% endif %}", ctx),
      "[]");
  EXPECT_EQ(render_one("p.js.j2", "{{ page.features.enableSearch | js_str }}", ctx),
            "template render error: invalid operation: js_str filter expects a string (in p.js.j2:1)");
}

TEST(TemplateEnv, JsStrEscapesForAQuotedLiteral) {
  EXPECT_EQ(js_str_escape("a'b\"c\\d\ne\rf\tg/h<i>j&k\u2028l é"),
            "a\\'b\\\"c\\\\d\\ne\\rf\tg/h\\u0026lt;i\\u0026gt;j\\u0026amp;k\u2028l é");
  // As a filter its output is plain text: an HTML template escapes it again.
  JsonValue ctx = json(R"({"t": "A&B"})");
  EXPECT_EQ(render_one("p.js.j2", "'{{ t | js_str }}'", ctx), "'A\\u0026amp;B'");
  EXPECT_EQ(render_one("p.html.j2", "{{ t | js_str }}", ctx), "A\\u0026amp;B");
  EXPECT_EQ(render_one("p.html.j2", "{{ \"'\" | js_str }}", ctx), "\\&#x27;");
}

TEST(TemplateEnv, JsCommentKeepsTextInsideTheComment) {
  JsonValue ctx = json(R"({"t": "R&D */ alert(1) /*\nnext\u2028line </script>"})");
  EXPECT_EQ(render_one("p.js.j2", "/* {{ t | js_comment }} */", ctx),
            "/* R&D * / alert(1) /* next line <\\/script> */");
}

TEST(TemplateEnv, CaseFilters) {
  JsonValue ctx = json(R"({"a": "api_key", "b": "_api_key", "c": "ÉCOLE_DU_Nord", "d": "mixed_CASE"})");
  // Every underscore becomes a hyphen and case is kept; the camel and Pascal forms capitalise each
  // following part and lower the rest, so "mixed_CASE" gives "mixedCase", and a leading underscore
  // leaves "api" as a capitalised part in both. Pascal on "ÉCOLE_DU_Nord" lowers the non-ASCII
  // part's later letters too.
  EXPECT_EQ(render_one("t.txt", "{{ a|snake_to_kebab }} {{ b|snake_to_kebab }} {{ d|snake_to_kebab }}", ctx),
            "api-key -api-key mixed-CASE");
  EXPECT_EQ(render_one("t.txt", "{{ a|snake_to_camel }} {{ b|snake_to_camel }} {{ d|snake_to_camel }}", ctx),
            "apiKey ApiKey mixedCase");
  EXPECT_EQ(render_one("t.txt", "{{ a|snake_to_pascal }} {{ b|snake_to_pascal }} {{ c|snake_to_pascal }}", ctx),
            "ApiKey ApiKey ÉcoleDuNord");
}

TEST(TemplateEnv, ProgramFiltersRefuseValuesThatAreNotText) {
  // Each of these filters rejects every value that is not a string, an undefined name included,
  // with the same text, and accepts no argument at all.
  const char* filters[] = {"snake_to_kebab", "snake_to_camel", "snake_to_pascal", "js_str", "js_comment"};
  const char* values[] = {"1", "none", "true", "[1]", "{'a': 1}", "missing", "1.5"};
  for (const char* f : filters) {
    for (const char* v : values) {
      std::string source = std::string("{{ ") + v + " | " + f + " }}";
      EXPECT_EQ(render_one("t.js.j2", source), std::string("template render error: invalid operation: ") + f +
                                                   " filter expects a string (in t.js.j2:1)")
          << source;
    }
    EXPECT_EQ(render_one("t.js.j2", std::string("{{ 'a' | ") + f + "('x') }}"),
              std::string("template render error: too many arguments: ") + f +
                  " filter takes at most 0 arguments (in t.js.j2:1)");
  }
}

TEST(TemplateEnv, ObjectsIterateAndSerializeInSortedKeyOrder) {
  JsonObject o;
  o.set("zeta", 1);
  o.set("mid", JsonObject{{"y", 2}, {"b", 3}});
  o.set("alpha", "a");
  JsonValue ctx = JsonObject{{"o", o}};
  // Keys are set out of order but come out sorted in tojson, nested objects too, and in a for
  // loop.
  EXPECT_EQ(render_one("t.html.j2", "{{ o | tojson }}", ctx), R"({"alpha":"a","mid":{"b":3,"y":2},"zeta":1})");
  EXPECT_EQ(render_one("t.txt", "{% for k in o %}{{ k }} {% endfor %}", ctx), "alpha mid zeta ");

  // A big object (an appConfig of thousands of settings) in scrambled order, byte order
  // throughout: upper case before lower case.
  JsonObject big;
  std::string sorted;
  for (int i = 0; i < 2000; ++i) {
    // 7919 shares no factor with 2000, so i*7919 mod 2000 visits every n from 0 to 1999 once, in
    // scrambled order; odd n gets "k", even n "K".
    const int n = (i * 7919) % 2000;
    big.set((n % 2 ? "k" : "K") + std::to_string(10000 + n), n);
  }
  // The expected text holds all "K" keys (even n) in rising order, then all "k" keys (odd n),
  // since 'K' (0x4B) sorts before 'k' (0x6B); 10000+n always has five digits, so byte order
  // matches number order.
  for (const char* first : {"K", "k"})
    for (int n = 0; n < 2000; ++n)
      if ((n % 2 ? "k" : "K") == std::string(first)) sorted += first + std::to_string(10000 + n) + ",";
  EXPECT_EQ(render_one("t.txt", "{% for k in o %}{{ k }},{% endfor %}", JsonObject{{"o", big}}), sorted);
}

TEST(TemplateEnv, NumbersKeepTheirKind) {
  JsonValue ctx = json(R"({"u": 8080, "s": -1, "f": 8080.0, "g": 0.1, "n": null, "t": true})");
  // 8080 stays an integer and 8080.0 a float printed with ".0", while null prints as "none".
  EXPECT_EQ(render_one("t.txt", "{{ u }} {{ s }} {{ f }} {{ g }} {{ n }} {{ t }}", ctx),
            "8080 -1 8080.0 0.1 none true");
}

TEST(TemplateEnv, AnEmptyObjectIsAValidContext) { EXPECT_EQ(render_one("t.txt", "[{{ anything }}]"), "[]"); }

TEST(TemplateEnv, NotFoundFailsWithTheEnginesError) {
  Folder f;
  f.files["macros/fields.html.j2"] = "x";
  TemplateEnv env = f.env();
  // "macros" is only the start of a real name, not a template, so both names fail with the same
  // not-found text behind the wrapper's prefix.
  for (const char* name : {"macros", "nope.html.j2"}) {
    auto r = render_template(env, name, JsonObject{});
    ASSERT_FALSE(r);
    EXPECT_EQ(r.error().to_string(),
              std::string("template render error: template not found: template \"") + name + "\" does not exist");
  }
}

TEST(TemplateEnv, RefusesTemplatesThatAreNotUtf8) {
  Folder f;
  // The bytes of bad.html.j2 are not valid UTF-8; rendering it directly gives the error without a
  // place, and importing it from main.txt adds "(in main.txt:1)".
  f.files["bad.html.j2"] = "ok \xC3\x28 bad";
  f.files["main.txt"] = "{% from \"bad.html.j2\" import x %}";
  TemplateEnv env = f.env();
  auto r = render_template(env, "bad.html.j2", JsonObject{});
  ASSERT_FALSE(r);
  EXPECT_EQ(r.error().to_string(),
            "template render error: invalid operation: embedded template 'bad.html.j2' is not valid UTF-8");
  auto imported = render_template(env, "main.txt", JsonObject{});
  ASSERT_FALSE(imported);
  EXPECT_EQ(
      imported.error().to_string(),
      "template render error: invalid operation: embedded template 'bad.html.j2' is not valid UTF-8 (in main.txt:1)");
}

TEST(TemplateEnv, LoadsEachTemplateOncePerEnvironment) {
  Folder f;
  // The page imports m and calls it twice; after three renders each name was asked for once, so
  // loaded templates, imported ones included, stay cached for the environment's life.
  f.files["page.html.j2"] = "{% from \"macros/m.html.j2\" import m %}{{ m() }}{{ m() }}";
  f.files["macros/m.html.j2"] = "{% macro m() %}<b>{% endmacro %}";
  TemplateEnv env = f.env();
  for (int i = 0; i < 3; ++i) {
    auto r = render_template(env, "page.html.j2", JsonObject{});
    ASSERT_TRUE(r) << r.error().to_string();
    EXPECT_EQ(*r, "<b><b>");
  }
  EXPECT_EQ(f.asked["page.html.j2"], 1);
  EXPECT_EQ(f.asked["macros/m.html.j2"], 1);
}

TEST(TemplateEnv, SyntaxErrorsCarryNameAndLine) {
  EXPECT_EQ(render_one("page.html.j2", "ok\n{% if %}"),
            "template render error: syntax error: unexpected end of block, expected expression (in page.html.j2:2)");
}

// A page and its script render from one converted context; it must give what each render
// with the JSON context gives, escaping included, and may be reused any number of times.
TEST(TemplateEnv, AConvertedContextRendersLikeTheJsonOne) {
  Folder f;
  f.files["page.html.j2"] = "<h1>{{ page.title }}</h1>{% for x in page.items %}[{{ x }}]{% endfor %}";
  f.files["page.js.j2"] = "var t = '{{ page.title | js_str }}'; {{ page | tojson }}";
  TemplateEnv env = f.env();
  const JsonValue context = json(R"({"page": {"title": "A & <B>", "items": [1, "two", null]}})");
  const template_engine::Value converted = json_to_template_value(context);
  // Borrowing the texts instead of copying them changes nothing a template can see.
  const template_engine::Value borrowed = json_to_template_value_borrowing(context);
  EXPECT_TRUE(template_engine::values_equal(borrowed, converted));
  // page.html.j2 comes twice, so the same converted values are used again after another render.
  for (const char* name : {"page.html.j2", "page.js.j2", "page.html.j2"}) {
    auto from_json = render_template(env, name, context);
    auto from_value = render_template(env, name, converted);
    auto from_borrowed = render_template(env, name, borrowed);
    ASSERT_TRUE(from_json && from_value && from_borrowed);
    EXPECT_EQ(*from_value, *from_json) << name;
    EXPECT_EQ(*from_borrowed, *from_json) << name;
  }
  // A missing template fails the same way with a converted context as with JSON.
  auto missing = render_template(env, "nope.j2", converted);
  ASSERT_FALSE(missing);
  EXPECT_EQ(missing.error().to_string(),
            "template render error: template not found: template \"nope.j2\" does not exist");
}

// Members converted beforehand are taken as given (shared, not converted again); the others
// are converted as json_to_template_value would; a given member the context lacks is not added.
TEST(TemplateEnv, AContextTakesMembersConvertedBeforehand) {
  Folder f;
  f.files["t.txt"] = "{{ page.title }}|{{ n }}|{{ extra is defined }}|{{ ctx_keys }}";
  TemplateEnv env = f.env();
  const JsonValue context = json(R"({"page": {"title": "copied"}, "n": [1, {"b": 2}], "ctx_keys": "k"})");
  const JsonValue original_page = json(R"({"title": "from the payload"})");
  // "page" is replaced by the given value, while "extra" is absent from the context and so is not
  // added, which makes "extra is defined" false.
  const ConvertedMember given[] = {{"page", json_to_template_value(original_page)},
                                   {"extra", json_to_template_value(JsonValue(1))}};
  auto r = render_template(env, "t.txt", json_context_to_template_value(context, given));
  ASSERT_TRUE(r) << r.error().to_string();
  // Traced: the title comes from the given page, n is converted as usual and prints as a list,
  // extra is undefined, and ctx_keys stays "k".
  EXPECT_EQ(*r, "from the payload|[1, {\"b\": 2}]|false|k");

  // With no given members the result matches a render from the JSON context itself.
  auto plain = render_template(env, "t.txt", json_context_to_template_value(context, {}));
  ASSERT_TRUE(plain);
  EXPECT_EQ(*plain, *render_template(env, "t.txt", context));
}
