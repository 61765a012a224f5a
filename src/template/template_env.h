#pragma once

// The template environment the plugins render their embedded templates with.
//
//   TemplateEnv env = create_template_env([&](std::string_view name) {
//     return find_text_in_my_folder(name);  // std::optional<std::string>
//   });
//   auto page = render_template(env, "page.html.j2", context);  // context: a JsonValue
//   if (!page) return fail(page.error().to_string());
//
// The environment keeps each template it has loaded and compiled, so a template is read
// through the source callback at most once per environment. It is meant to live for one
// plugin operation; the callback (and whatever it refers to) must outlive it.
//
// Rules of the environment:
// - The final line end of a template stays in the output; blocks are not trimmed; the
//   templates control white space with the "-" markers.
// - Undefined values are lenient and chainable: `page.features.enableSearch` is simply
//   false (and prints as nothing) when `features` is missing or null.
// - Templates whose name ends with ".html" or ".html.j2" escape printed values as HTML;
//   the `safe` filter exempts one value.
// - A JSON object becomes a map whose keys iterate (and serialise with `tojson`) in
//   ascending byte order, not in payload order.
// - The program's filters are there: snake_to_kebab, snake_to_camel, snake_to_pascal, js_str
//   and js_comment (template/template_filters.h).

#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "core/expected.h"
#include "json/json_value.h"
#include "template/engine/environment.h"
#include "template/engine/value.h"

namespace mivora {

// Gives a template's text by its name (a path such as "macros/fields.html.j2"), or
// nothing when there is no such template.
using TemplateSource = std::function<std::optional<std::string>(std::string_view name)>;

// Every failure to find, load, compile or render a template.
struct TemplateError {
  enum class Kind { Render };
  Kind kind = Kind::Render;
  std::string message;  // the engine's text: "{kind}: {detail} (in {name}:{line})"

  // "template render error: {message}"
  std::string to_string() const;
};

class TemplateEnv {
 public:
  explicit TemplateEnv(TemplateSource source);
  TemplateEnv(TemplateEnv&&) noexcept = default;
  TemplateEnv& operator=(TemplateEnv&&) noexcept = default;

  template_engine::Environment& engine() { return *engine_; }

 private:
  std::unique_ptr<template_engine::Environment> engine_;
};

// Cannot fail.
TemplateEnv create_template_env(TemplateSource source);

// Renders the named template with `context` (normally an object, whose members become
// the template's variables). No partial output on failure.
Expected<std::string, TemplateError> render_template(TemplateEnv& env, std::string_view name, const JsonValue& context);
// The same with a context already converted by json_to_template_value: several templates
// rendered with one context (a page and its script) convert it once, not once per render.
Expected<std::string, TemplateError> render_template(TemplateEnv& env, std::string_view name,
                                                     const template_engine::Value& context);

enum class AutoEscape { None, Html };

// Html for names ending with ".html" or ".html.j2" (compared byte for byte), else None.
AutoEscape auto_escape_for(std::string_view name);

// The loader the environment installs around a TemplateSource: fails with "embedded
// template '{}' is not valid UTF-8" when the text is not UTF-8.
template_engine::Result<std::optional<std::string>> load_checked_template(const TemplateSource& source,
                                                                          std::string_view name);

// The engine value of a JSON value: null is none, numbers keep their kind, arrays become
// lists and objects maps with sorted keys.
template_engine::Value json_to_template_value(const JsonValue& v);
// The same without copying a text: every string and key of the result refers to `v`'s own,
// so `v` must outlive the result (and every value taken from it) and stay unchanged. For
// values converted from a payload that lives, unchanged, for the whole run.
template_engine::Value json_to_template_value_borrowing(const JsonValue& v);

// A member of a context whose value the caller has converted already.
struct ConvertedMember {
  std::string_view name;
  template_engine::Value value;
};

// json_to_template_value of an object context, except that members named in `given` take
// the given values instead of being converted (a member not in the context is not added).
// Values are shared, never copied: parts of the payload that every page's context repeats
// (the page itself, appConfig) are converted once per run, not once per page.
template_engine::Value json_context_to_template_value(const JsonValue& context, std::span<const ConvertedMember> given);

}  // namespace mivora
