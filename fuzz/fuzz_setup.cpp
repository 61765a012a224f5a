/*
 * Renders one fuzz input per call, each time in a new environment, with a context that is built
 * once per process and a two-template library. The loader serves the input under its own name
 * first and then the library by name; for any other name it returns an empty optional.
 * Auto-escaping is chosen by name suffix, and step, output and string limits cap the work each
 * input can cause.
 */
#include "fuzz_setup.h"

#include <map>

namespace te = mivora::template_engine;

namespace {

// The context packs awkward values: field names with HTML-special characters, the largest uint64,
// INT64_MIN, none values, and a top-level key "items" that matches the page's pageId.
te::Value make_context() {
  auto s = [](const char* t) { return te::Value::from_string(t); };
  std::vector<te::Value> fields;
  for (int i = 0; i < 3; ++i) {
    fields.push_back(te::Value::from_map({
        {s("name"), s(i == 0   ? "api_key"
                      : i == 1 ? "<b>&'\""
                               : "x")},
        {s("inTable"), te::Value::from_bool(i != 1)},
        {s("meta"), te::Value::from_map({{s("kind"), s("select")}})},
        {s("n"), te::Value::from_int(i - 1)},
    }));
  }
  return te::Value::from_map({
      {s("page"), te::Value::from_map({{s("pageId"), s("items")}, {s("features"), te::Value::none()}})},
      {s("fields"), te::Value::from_list(fields)},
      {s("items"), s("key named items")},
      {s("text"), s("a & b < c > d / e")},
      {s("num"), te::Value::from_float(2.5)},
      {s("big"), te::Value::from_uint(18446744073709551615ull)},
      {s("neg"), te::Value::from_int(INT64_MIN)},
      {s("nothing"), te::Value::none()},
  });
}

// A function-local static is built on first use and kept for the process, so loader lookups do not
// rebuild it.
const std::map<std::string, std::string, std::less<>>& library() {
  static const std::map<std::string, std::string, std::less<>> lib = {
      {"macros.html.j2",
       "{% macro cell(v, w='') %}<td{% if w %} style=\"{{ w }}\"{% endif %}>{{ v }}</td>{% endmacro %}"
       "{% macro tree(xs, d=0) %}{% for x in xs %}{{ x.name }}{% if x.children %}{{ tree(x.children, d + 1) }}{% endif "
       "%}{% endfor %}{% endmacro %}"},
      {"part.js.j2", "[{{ text }}]"},
  };
  return lib;
}

}  // namespace

te::Result<std::string> render_fuzz_input(const std::string& name, const std::string& source) {
  static const te::Value context = make_context();
  te::Environment env;
  env.set_keep_trailing_newline(true);
  // Names ending in ".html" or ".html.j2" are escaped, so "fuzz.html.j2" and "macros.html.j2"
  // escape and "part.js.j2" does not.
  env.set_auto_escape([](std::string_view n) { return n.ends_with(".html") || n.ends_with(".html.j2"); });
  // The lambda captures name and source by reference; this holds because env.render runs before
  // this function returns.
  env.set_loader([&](std::string_view n) -> te::Result<std::optional<std::string>> {
    if (n == name) return std::optional<std::string>(source);
    auto it = library().find(n);
    if (it == library().end()) return std::optional<std::string>();
    return std::optional<std::string>(it->second);
  });
  te::Limits limits;
  // 1 << 20 is 1,048,576 bytes, which caps both the total output and any single string.
  limits.fuel = 20000;
  limits.max_output = 1 << 20;
  limits.max_string = 1 << 20;
  env.set_limits(limits);
  return env.render(name, context);
}
