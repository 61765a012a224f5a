/*
 * Holds the registries of filters, tests and globals, turns template sources into shared compiled
 * templates, and renders them. A render by name goes through get_template, which serves from the
 * cache or asks the loader and calls compile. Compile trims one final newline, picks the
 * autoescape mode, tokenizes, then parses with this environment. render_to then runs the body into
 * a caller's buffer. The constructor fills the registries with the built-ins first, so later
 * add_filter or add_test calls with the same names replace them. CallArgs::get and check are the
 * shared argument helpers every built-in filter relies on.
 */
#include "template/engine/environment.h"

#include "template/engine/evaluator.h"
#include "template/engine/lexer.h"
#include "template/engine/parser.h"

namespace mivora::template_engine {

// A positional argument at the index wins over a keyword; among duplicate keywords the first one
// is returned.
const Value* CallArgs::get(std::size_t index, std::string_view name) const {
  if (index < positional.size()) return &positional[index];
  for (const auto& [k, v] : keyword)
    if (k == name) return &v;
  return nullptr;
}

// Only the positional count is checked against the limit; each keyword name must be in allowed.
// Four positionals to check("replace", 3, ...) give "replace takes at most 3 arguments".
std::optional<Error> CallArgs::check(std::string_view what, std::size_t max_positional,
                                     std::initializer_list<std::string_view> allowed) const {
  if (positional.size() > max_positional)
    return make_error(ErrorKind::TooManyArguments, std::string(what) + " takes at most " +
                                                       std::to_string(max_positional) + " argument" +
                                                       (max_positional == 1 ? "" : "s"));
  for (const auto& [k, v] : keyword) {
    bool ok = false;
    for (auto a : allowed) ok = ok || a == k;
    if (!ok)
      return make_error(ErrorKind::TooManyArguments,
                        std::string(what) + " got an unexpected keyword argument '" + std::string(k) + "'");
  }
  return std::nullopt;
}

Environment::Environment() { register_builtins(*this, globals_); }

// An existing entry keeps its place and only its function changes, so pointers already returned by
// find_filter still point at a live entry.
void Environment::add_filter(std::string name, FilterFn fn) {
  auto it = filters_.find(name);
  if (it != filters_.end()) {
    it->second.fn = std::move(fn);
    return;
  }
  FilterEntry e{name, std::move(fn)};
  filters_.emplace(std::move(name), std::move(e));
}

void Environment::add_test(std::string name, TestFn fn) {
  auto it = tests_.find(name);
  if (it != tests_.end()) {
    it->second.fn = std::move(fn);
    return;
  }
  TestEntry e{name, std::move(fn)};
  tests_.emplace(std::move(name), std::move(e));
}

const FilterEntry* Environment::find_filter(std::string_view name) const {
  auto it = filters_.find(name);
  return it == filters_.end() ? nullptr : &it->second;
}

const TestEntry* Environment::find_test(std::string_view name) const {
  auto it = tests_.find(name);
  return it == tests_.end() ? nullptr : &it->second;
}

const Value* Environment::find_global(std::string_view name) const {
  auto it = globals_.find(name);
  return it == globals_.end() ? nullptr : &it->second;
}

Result<std::shared_ptr<const Template>> Environment::compile(std::string_view name, std::string source) {
  auto t = std::make_shared<Template>();
  t->name_ = std::string(name);
  t->source_ = std::move(source);
  // At most one final "\n" or "\r\n" is removed; "a\n\n" becomes "a\n".
  if (!keep_trailing_newline_) {
    std::string& s = t->source_;
    if (!s.empty() && s.back() == '\n') {
      s.pop_back();
      if (!s.empty() && s.back() == '\r') s.pop_back();
    }
  }
  // Without an auto_escape_ callback escaping is off; otherwise the template name decides.
  t->autoescape_ = auto_escape_ && auto_escape_(name);
  auto tokens = tokenize(t->source_, t->name_);
  if (!tokens) return tokens.error();
  auto body = parse_template(*tokens, t->name_, *this);
  if (!body) return body.error();
  t->body_ = std::move(*body);
  return std::shared_ptr<const Template>(std::move(t));
}

Result<std::shared_ptr<const Template>> Environment::get_template(std::string_view name) {
  std::string key(name);
  auto it = cache_.find(key);
  if (it != cache_.end()) return it->second;
  std::optional<std::string> source;
  if (loader_) {
    auto loaded = loader_(name);
    if (!loaded) return loaded.error();
    source = std::move(*loaded);
  }
  // A missing loader and a loader giving no source both end here; failures are not cached, so a
  // later call tries again.
  if (!source) return make_error(ErrorKind::TemplateNotFound, "template \"" + key + "\" does not exist");
  auto compiled = compile(name, std::move(*source));
  if (!compiled) return compiled.error();
  cache_.emplace(std::move(key), *compiled);
  return *compiled;
}

Result<Done> Environment::render_to(const Template& tmpl, const Value& context, std::string& out) {
  std::size_t start = out.size();
  // Reserves the last output size plus one sixteenth: after a 1600-byte render, 1700 more bytes.
  out.reserve(start + tmpl.last_output_size_ + tmpl.last_output_size_ / 16);
  auto r = run_template(*this, tmpl, context, out);
  // Only successful renders update the size hint, which is written through the const reference.
  if (r) tmpl.last_output_size_ = out.size() - start;
  return r;
}

Result<std::string> Environment::render(std::string_view name, const Value& context) {
  auto t = get_template(name);
  if (!t) return t.error();
  std::string out;
  auto r = render_to(**t, context, out);
  if (!r) return r.error();
  return out;
}

}  // namespace mivora::template_engine
