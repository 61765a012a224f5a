// Members that the generated pages take as texts: page titles and subjects in messages,
// the API path in request addresses, the primary key in request bodies and element ids,
// the names of fields, details and filters in identifiers and request keys. The page
// builders read such a member only when it is a string, so a number, object, array or null
// there would otherwise become a page that looks generated and cannot work (an empty
// heading, requests to "//datatables", `where` keys of ""). A missing member is not
// reported here: the plugins ask for the title, key, display field and API path of a list
// page, and pageSubject and pageIcon have their defaults.

#include <fmt/format.h>

#include <iterator>
#include <span>
#include <string_view>

#include "validator/checks.h"
#include "validator/vocabulary.h"

namespace mivora {

namespace {

// The page members checked here, in message order.
constexpr std::string_view PAGE_TEXT_KEYS[] = {"pageId",     "pageTitle",    "pageSubject", "pageIcon",
                                               "primaryKey", "displayField", "apiPath"};

class TextCheck {
 public:
  // `label` names the page in messages ("[{label}] ..."); none for application settings.
  TextCheck(const std::string* label, std::vector<std::string>& errors) : label_(label), errors_(errors) {}

  // `value` (nullptr when absent) must be a string when present; null counts as present.
  // `where()` gives the member's path; nearly every member passes, so it is built only for a
  // message.
  template <class Where>
  void present(const JsonValue* value, Where where) {
    if (value && !value->is_string()) wrong(*value, where());
  }

  // The same for a member whose falsy values are already reported as missing by another
  // check ("does not have a 'name' property"): only the truthy non-texts are left.
  template <class Where>
  void truthy(const JsonValue* value, Where where) {
    if (value && !value->is_string() && is_truthy(*value)) wrong(*value, where());
  }

 private:
  void wrong(const JsonValue& value, const std::string& path) {
    if (label_)
      errors_.push_back(fmt::format("[{}] {} must be a string, got {}", *label_, path, json_type_name(value)));
    else errors_.push_back(fmt::format("{} must be a string, got {}", path, json_type_name(value)));
  }

  const std::string* label_;
  std::vector<std::string>& errors_;
};

// The name and label of each element of `fields`, at "{where()}fields[i].".
template <class Where>
void check_field_texts(std::span<const JsonValue> fields, Where where, TextCheck& texts) {
  for (std::size_t i = 0; i < fields.size(); ++i) {
    const JsonObject* members = fields[i].get_object();
    if (!members) continue;
    // One walk over the field's many members finds both, mostly among its first members.
    const JsonValue* name = nullptr;
    const JsonValue* label = nullptr;
    for (const auto& [key, value] : *members) {
      const std::string_view k = key;
      if (!name && k == std::string_view("name")) name = &value;
      else if (!label && k == std::string_view("label")) label = &value;
      if (name && label) break;
    }
    texts.truthy(name, [&] { return fmt::format("{}fields[{}].name", where(), i); });
    texts.truthy(label, [&] { return fmt::format("{}fields[{}].label", where(), i); });
  }
}

}  // namespace

std::vector<std::string> validate_page_texts(const JsonValue& page, const std::string& label) {
  std::vector<std::string> errors;
  const JsonObject* members = page.get_object();
  if (!members) return errors;
  TextCheck texts(&label, errors);

  // One walk over the page's many members finds the page-level texts.
  const JsonValue* found[std::size(PAGE_TEXT_KEYS)] = {};
  for (const auto& [key, value] : *members) {
    const std::string_view k = key;
    for (std::size_t i = 0; i < std::size(PAGE_TEXT_KEYS); ++i) {
      if (!found[i] && k == PAGE_TEXT_KEYS[i]) found[i] = &value;
    }
  }
  for (std::size_t i = 0; i < std::size(PAGE_TEXT_KEYS); ++i)
    texts.present(found[i], [&] { return std::string(PAGE_TEXT_KEYS[i]); });

  check_field_texts(
      array_member(page, "fields"), [] { return std::string(); }, texts);

  const std::span<const JsonValue> details = array_member(page, "details");
  for (std::size_t d = 0; d < details.size(); ++d) {
    const auto detail = [d] { return fmt::format("details[{}].", d); };
    texts.truthy(member(details[d], "detailId"), [&] { return detail() + "detailId"; });
    check_field_texts(array_member(details[d], "fields"), detail, texts);
  }

  if (const JsonValue* features = member(page, "features")) {
    const std::span<const JsonValue> filters = array_member(*features, "dataFilters");
    for (std::size_t f = 0; f < filters.size(); ++f) {
      const auto filter = [f] { return fmt::format("features.dataFilters[{}].", f); };
      texts.present(member(filters[f], "name"), [&] { return filter() + "name"; });
      texts.present(member(filters[f], "field"), [&] { return filter() + "field"; });
    }
  }
  return errors;
}

std::vector<std::string> validate_app_texts(const JsonValue& payload) {
  std::vector<std::string> errors;
  TextCheck texts(nullptr, errors);
  // The base of every request address; falsy values are "must be provided" already.
  if (const JsonValue* app = member(payload, "appConfig"))
    texts.truthy(member(*app, "apiBaseUrl"), [] { return std::string("appConfig.apiBaseUrl"); });
  return errors;
}

}  // namespace mivora
