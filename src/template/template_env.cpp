/*
 * Configures the engine environment for embedded templates, converts JSON values into engine
 * values, and renders templates into strings. The constructor installs a loader that rejects text
 * that is not UTF-8, keeps the final line end, turns on HTML escaping by template name, prints
 * floats in JSON form and registers the program's filters. Converter walks a JSON value
 * recursively, building every list and map on two shared stacks. Each container is moved out of
 * its own slice, and the stack is then cut back to where that container began. Both
 * render_template overloads look the template up before doing anything else.
 */
#include "template/template_env.h"

#include <algorithm>
#include <unordered_map>

#include "core/text_file.h"
#include "json/json_writer.h"
#include "template/template_filters.h"

namespace mivora {

namespace te = template_engine;

namespace {

// Replaces the engine's default shortest round-trip float text with the form format_json_float
// produces.
void append_json_float(std::string& out, double d) { out += format_json_float(d); }

}  // namespace

std::string TemplateError::to_string() const { return "template render error: " + message; }

AutoEscape auto_escape_for(std::string_view name) {
  // Compared byte for byte, so "page.HTML" gets no escaping. ".html.j2" needs its own test because
  // it does not end with ".html".
  if (name.ends_with(".html") || name.ends_with(".html.j2")) return AutoEscape::Html;
  return AutoEscape::None;
}

te::Result<std::optional<std::string>> load_checked_template(const TemplateSource& source, std::string_view name) {
  std::optional<std::string> text = source(name);
  // A missing template (nullopt) passes through unchanged, so only text that exists is checked and
  // a missing name is not reported as a UTF-8 error.
  if (text && !is_valid_utf8(*text))
    return te::make_error(te::ErrorKind::InvalidOperation,
                          "embedded template '" + std::string(name) + "' is not valid UTF-8");
  return text;
}

TemplateEnv::TemplateEnv(TemplateSource source) : engine_(std::make_unique<te::Environment>()) {
  engine_->set_loader(
      [source = std::move(source)](std::string_view name) { return load_checked_template(source, name); });
  engine_->set_keep_trailing_newline(true);
  engine_->set_auto_escape([](std::string_view name) { return auto_escape_for(name) == AutoEscape::Html; });
  engine_->set_float_formatter(append_json_float);
  register_program_filters(*engine_);
}

TemplateEnv create_template_env(TemplateSource source) { return TemplateEnv(std::move(source)); }

namespace {

// Converts a whole context. Payload objects repeat the same member names (every field has
// "name", "label", ...), so one key value is shared per distinct name; or, borrowing, every
// text and key refers to the JSON's own. Containers are built on shared stacks and moved into
// their objects at once: no vector per array or object.
class Converter {
 public:
  explicit Converter(bool borrow = false) : borrow_(borrow) {}

  te::Value convert(const JsonValue& v) {
    switch (v.kind()) {
      case JsonKind::Null: return te::Value::none();
      case JsonKind::Bool: return te::Value::from_bool(v.as_bool());
      case JsonKind::Unsigned: return te::Value::from_uint(v.as_unsigned());
      case JsonKind::Signed: return te::Value::from_int(v.as_signed());
      case JsonKind::Float: return te::Value::from_float(v.as_float());
      case JsonKind::String:
        return borrow_ ? te::Value::borrowed_string(v.as_string()) : te::Value::from_string_view(v.as_string());
      case JsonKind::Array: {
        // Nested containers push above `start` and cut back to their own start before returning,
        // so the slice from `start` holds only this array's items. For [1,[2,3]] on an empty
        // stack: 1 goes to slot 0, and the inner array uses slots 1 and 2, then resizes to 1. Its
        // list goes into slot 1, and the outer list takes slots 0 to 1.
        std::size_t start = items_.size();
        for (const auto& item : v.as_array()) {
          te::Value converted = convert(item);
          items_.push_back(std::move(converted));
        }
        te::Value list = te::Value::from_list_moving(std::span(items_).subspan(start));
        // The elements were moved out and left undefined, so this only drops empty shells.
        items_.resize(start);
        return list;
      }
      case JsonKind::Object: {
        std::size_t start = entries_.size();
        for (const auto& [k, item] : v.as_object()) {
          te::Value value = convert(item);
          // In borrowing mode, each key refers to the JSON's own key string. Otherwise key() hands
          // out one shared value per distinct name.
          entries_.emplace_back(borrow_ ? te::Value::borrowed_string(k) : key(k), std::move(value));
        }
        // Keys of one object are distinct, so any sort gives the one order; most objects are
        // small, but an appConfig may hold many thousands of members.
        std::sort(entries_.begin() + static_cast<std::ptrdiff_t>(start), entries_.end(),
                  [](const auto& a, const auto& b) { return te::text_less(a.first.str(), b.first.str()); });
        // The slice is sorted and has no repeated keys, which is the precondition of
        // from_sorted_map_moving.
        te::Value map = te::Value::from_sorted_map_moving(std::span(entries_).subspan(start));
        entries_.resize(start);
        return map;
      }
    }
    return {};
  }

 private:
  const te::Value& key(const std::string& k) {
    // The value is built only on the first insertion, so each distinct name allocates one string.
    // The map's string_view keys point into the JSON, which outlives this local converter.
    auto [it, added] = keys_.try_emplace(k);
    if (added) it->second = te::Value::from_string_view(k);
    return it->second;
  }

  bool borrow_;
  std::unordered_map<std::string_view, te::Value> keys_;
  std::vector<te::Value> items_;
  std::vector<std::pair<te::Value, te::Value>> entries_;
};

}  // namespace

te::Value json_to_template_value(const JsonValue& v) {
  Converter c;
  return c.convert(v);
}

te::Value json_to_template_value_borrowing(const JsonValue& v) {
  Converter c(true);
  return c.convert(v);
}

te::Value json_context_to_template_value(const JsonValue& context, std::span<const ConvertedMember> given) {
  const JsonObject* members = context.get_object();
  // A context that is not an object is converted whole, with no members replaced.
  if (!members) return json_to_template_value(context);
  Converter c;
  std::vector<std::pair<te::Value, te::Value>> entries;
  entries.reserve(members->size());
  for (const auto& [name, value] : *members) {
    const ConvertedMember* found = nullptr;
    // The scan does not stop at a match, so if `given` repeats a name, the last entry wins.
    for (const ConvertedMember& m : given)
      if (m.name == name) found = &m;
    // One Converter serves every member, so member names are shared across the whole context.
    // from_map then sorts the entries.
    entries.emplace_back(te::Value::from_string_view(name), found ? found->value : c.convert(value));
  }
  return te::Value::from_map(std::move(entries));
}

Expected<std::string, TemplateError> render_template(TemplateEnv& env, std::string_view name,
                                                     const JsonValue& context) {
  // A template that cannot be loaded fails before the context is converted.
  auto tmpl = env.engine().get_template(name);
  // A load or compile failure returns here, before any conversion work is done.
  if (!tmpl) return unexpected(TemplateError{TemplateError::Kind::Render, tmpl.error().to_string()});
  return render_template(env, name, json_to_template_value(context));
}

Expected<std::string, TemplateError> render_template(TemplateEnv& env, std::string_view name,
                                                     const te::Value& context) {
  auto tmpl = env.engine().get_template(name);
  if (!tmpl) return unexpected(TemplateError{TemplateError::Kind::Render, tmpl.error().to_string()});
  std::string out;
  // Output goes into a local string that is returned only on success, so no partial text escapes.
  auto r = env.engine().render_to(**tmpl, context, out);
  if (!r) return unexpected(TemplateError{TemplateError::Kind::Render, r.error().to_string()});
  return out;
}

}  // namespace mivora
