#pragma once

// The engine's entry point. An Environment holds the settings (loader, auto-escape rule,
// float format, limits), the filters and tests, and the cache of compiled templates: a
// template is loaded and compiled at most once per environment.
//
//   Environment env;
//   env.set_loader([](std::string_view name) -> Result<std::optional<std::string>> {...});
//   env.set_auto_escape([](std::string_view name) { return name.ends_with(".html"); });
//   env.add_filter("shout", [](const FilterState&, const Value& v, const CallArgs& a) ...);
//   Result<std::string> text = env.render("page.html", context);
//
// Filters and tests are looked up when a template is compiled, so register them before the
// first template is loaded. One environment serves one thread.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "template/engine/ast.h"
#include "template/engine/result.h"
#include "template/engine/value.h"

namespace mivora::template_engine {

// The arguments of a filter, test or call after the piped value.
struct CallArgs {
  std::vector<Value> positional;
  std::vector<std::pair<std::string_view, Value>> keyword;

  // Positional argument `index`, else the keyword `name`, else nothing.
  const Value* get(std::size_t index, std::string_view name) const;
  // A TooManyArguments error when more than `max_positional` positional arguments or a
  // keyword outside `allowed` was given; else nothing.
  std::optional<Error> check(std::string_view what, std::size_t max_positional,
                             std::initializer_list<std::string_view> allowed = {}) const;
};

// What a filter may want to know about where it runs.
struct FilterState {
  bool autoescape;  // the current template escapes HTML
  FloatFormatter float_format;
  std::size_t max_string;  // refuse to build longer texts
};

using FilterFn = std::function<Result<Value>(const FilterState&, const Value&, const CallArgs&)>;
using TestFn = std::function<Result<bool>(const Value&, const CallArgs&)>;

struct FilterEntry {
  std::string name;
  FilterFn fn;
};
struct TestEntry {
  std::string name;
  TestFn fn;
};

struct Limits {
  std::uint32_t max_nesting = 150;                  // nested blocks and expressions while parsing
  std::uint32_t max_call_depth = 500;               // nested macro calls, imports and includes
  std::uint32_t max_value_depth = 300;              // nesting of lists and maps built by templates
  std::uint64_t fuel = 0;                           // loop iterations and calls per render; 0 = no limit
  std::size_t max_string = std::size_t{256} << 20;  // longest text an operation may build
  std::size_t max_output = 0;                       // output bytes per render; 0 = no limit
};

class Template {
 public:
  const std::string& name() const { return name_; }
  bool autoescape() const { return autoescape_; }
  const Body& body() const { return body_; }

 private:
  friend class Environment;
  std::string name_;
  std::string source_;  // the statements' texts point into it
  bool autoescape_ = false;
  Body body_;
  mutable std::size_t last_output_size_ = 0;  // to size the output buffer of the next render
};

class Environment {
 public:
  using Loader = std::function<Result<std::optional<std::string>>(std::string_view name)>;
  using AutoEscape = std::function<bool(std::string_view name)>;

  // With the built-in filters, tests and functions; no loader; nothing escaped; the final
  // line end of a template removed (as Jinja does) until set_keep_trailing_newline(true).
  Environment();
  Environment(const Environment&) = delete;
  Environment& operator=(const Environment&) = delete;

  void set_loader(Loader loader) { loader_ = std::move(loader); }
  void set_auto_escape(AutoEscape rule) { auto_escape_ = std::move(rule); }
  void set_keep_trailing_newline(bool keep) { keep_trailing_newline_ = keep; }
  void set_float_formatter(FloatFormatter f) { float_format_ = f; }
  void set_limits(const Limits& limits) { limits_ = limits; }
  const Limits& limits() const { return limits_; }
  FloatFormatter float_formatter() const { return float_format_; }

  // Replaces a filter or test of the same name.
  void add_filter(std::string name, FilterFn fn);
  void add_test(std::string name, TestFn fn);
  const FilterEntry* find_filter(std::string_view name) const;
  const TestEntry* find_test(std::string_view name) const;
  const Value* find_global(std::string_view name) const;

  // Loads (through the loader) and compiles a template, or returns the cached one.
  Result<std::shared_ptr<const Template>> get_template(std::string_view name);
  // Compiles source text under a name without caching it (tests, tools).
  Result<std::shared_ptr<const Template>> compile(std::string_view name, std::string source);

  // Renders with `context` (normally a map) as the root variables. Appends to `out`; on
  // failure `out` may hold part of the output.
  Result<Done> render_to(const Template& tmpl, const Value& context, std::string& out);
  Result<std::string> render(std::string_view name, const Value& context);

 private:
  Loader loader_;
  AutoEscape auto_escape_;
  bool keep_trailing_newline_ = false;
  FloatFormatter float_format_ = append_float_default;
  Limits limits_;
  std::map<std::string, FilterEntry, std::less<>> filters_;
  std::map<std::string, TestEntry, std::less<>> tests_;
  std::map<std::string, Value, std::less<>> globals_;
  std::unordered_map<std::string, std::shared_ptr<const Template>> cache_;
};

// Registers the built-in filters, tests and global functions (builtins.cpp).
void register_builtins(Environment& env, std::map<std::string, Value, std::less<>>& globals);

}  // namespace mivora::template_engine
