#pragma once

// The template context of one page as a page builder makes it: its keys in the order they
// are first set (setting a key again replaces the value and keeps the place), each value in
// the form it was made. Generated fragments are written straight into the run's text buffer
// and become template strings from there; what every page of a run shows alike (appConfig,
// the page, the sidebar model) arrives as template values the run converted once; the small
// objects a builder assembles (filters, locks) stay JSON until the context is handed to the
// templates. So a fragment is never copied into a JSON object and converted again, and a test
// can still look at every key, in order, without rendering.

#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "json/json_value.h"
#include "template/engine/value.h"

namespace mivora {

class PageContext {
 public:
  // Fragments are written to `text_buffer` (the run's, reused from page to page).
  explicit PageContext(std::string& text_buffer) : buffer_(&text_buffer) {}

  // `key` is a name with static storage (a literal): the context keeps only a view of it.
  void set(std::string_view key, JsonValue value);
  void set(std::string_view key, template_engine::Value value);
  // A generated text: `write(buffer)` appends it to the emptied text buffer.
  template <typename Write>
  void set_text(std::string_view key, Write&& write) {
    buffer_->clear();
    std::forward<Write>(write)(*buffer_);
    set(key, template_engine::Value::from_string_view(*buffer_));
  }
  void set_text(std::string_view key, std::string_view text) {
    set(key, template_engine::Value::from_string_view(text));
  }

  // The keys in their order.
  std::vector<std::string_view> keys() const;
  // The value of a key set as JSON; nullptr for an absent key or one set otherwise.
  const JsonValue* json(std::string_view key) const;
  // The value of a key set as a template value (texts included); nullptr otherwise.
  const template_engine::Value* value(std::string_view key) const;
  // The text of a key set as a text; empty otherwise.
  std::string_view text(std::string_view key) const;

  // What the templates see: a map of every key, JSON values converted. The map refers to the
  // texts of the context's own JSON values: render with it while the context lives.
  template_engine::Value to_template_value() const;

 private:
  struct Entry {
    std::string_view key;
    std::variant<JsonValue, template_engine::Value> value;
  };
  Entry* find(std::string_view key);
  const Entry* find(std::string_view key) const;

  std::string* buffer_;
  std::vector<Entry> entries_;
};

}  // namespace mivora
