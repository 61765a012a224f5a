/*
 * Wraps text-to-text functions as template engine filters and registers five of them with an
 * environment. text_filter does the argument and type checks once for all of them, and
 * js_str_escape supplies the escaping for the js_str filter.
 */
#include "template/template_filters.h"

#include "core/escaping.h"
#include "core/text_case.h"

namespace mivora {

namespace te = template_engine;

namespace {

using TextFn = std::string (*)(std::string_view);

// The lambda keeps the raw name pointer, so it relies on the string literals passed by
// register_program_filters, which last for the whole run. An error from args.check, or a value
// that is not a string, is returned before fn is ever called.
te::FilterFn text_filter(const char* name, TextFn fn) {
  return [name, fn](const te::FilterState&, const te::Value& v, const te::CallArgs& args) -> te::Result<te::Value> {
    if (auto e = args.check(std::string(name) + " filter", 0)) return *e;
    if (!v.is_string())
      return te::make_error(te::ErrorKind::InvalidOperation, std::string(name) + " filter expects a string");
    return te::Value::from_string(fn(v.str()));
  };
}

}  // namespace

std::string js_str_escape(std::string_view text) {
  std::string out;
  out.reserve(text.size() + text.size() / 8 + 8);
  // Bytes of non-ASCII characters are never one of the escaped ASCII characters, so a
  // byte walk treats every Unicode scalar value as it should.
  for (char c : text) {
    switch (c) {
      case '\\': out += "\\\\"; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      case '"': out += "\\\""; break;
      case '\'': out += "\\'"; break;
      case '&': out += "\\u0026amp;"; break;
      case '<': out += "\\u0026lt;"; break;
      case '>': out += "\\u0026gt;"; break;
      default: out += c;
    }
  }
  return out;
}

void register_program_filters(te::Environment& env) {
  env.add_filter("snake_to_kebab", text_filter("snake_to_kebab", snake_to_kebab));
  env.add_filter("snake_to_camel", text_filter("snake_to_camel", snake_to_camel));
  env.add_filter("snake_to_pascal", text_filter("snake_to_pascal", snake_to_pascal));
  env.add_filter("js_str", text_filter("js_str", js_str_escape));
  env.add_filter("js_comment", text_filter("js_comment", js_comment_escape));
}

}  // namespace mivora
