// Members that the generated pages take as texts: page titles and subjects in messages,
// the API path in request addresses, the primary key in request bodies and element ids,
// the names of fields, details and filters in identifiers and request keys. The page
// builders read such a member only when it is a string, so a number, object, array or null
// there would otherwise become a page that looks generated and cannot work (an empty
// heading, requests to "//datatables", `where` keys of ""). A missing member is not
// reported here: the plugins ask for the title, key, display field and API path of a list
// page, and pageSubject and pageIcon have their defaults.

#include <fmt/format.h>

#include <span>
#include <string_view>

#include "validator/checks.h"
#include "validator/vocabulary.h"

namespace mivora {

namespace {

class TextCheck {
 public:
  explicit TextCheck(std::vector<std::string>& errors) : errors_(errors) {}

  // `value`, found at `path` under `prefix` (nullptr when absent), must be a string when
  // present; null counts as present.
  void present(const JsonValue* value, std::string_view prefix, std::string_view path) {
    if (value && !value->is_string()) wrong(*value, prefix, path);
  }

  // The same for a member whose falsy values are already reported as missing by another
  // check ("does not have a 'name' property"): only the truthy non-texts are left.
  void truthy(const JsonValue* value, std::string_view prefix, std::string_view path) {
    if (value && !value->is_string() && is_truthy(*value)) wrong(*value, prefix, path);
  }

 private:
  void wrong(const JsonValue& value, std::string_view prefix, std::string_view path) {
    errors_.push_back(fmt::format("{}{} must be a string, got {}", prefix, path, json_type_name(value)));
  }

  std::vector<std::string>& errors_;
};

// The name and label of each element of `fields`, at "{where}fields[i].".
void check_field_texts(std::span<const JsonValue> fields, std::string_view prefix, const std::string& where,
                       TextCheck& texts) {
  for (std::size_t i = 0; i < fields.size(); ++i) {
    const JsonValue& field = fields[i];
    if (!field.is_object()) continue;
    const JsonValue* name = member(field, "name");
    const JsonValue* label = member(field, "label");
    // Nearly every field passes: the paths are written only for a message.
    if ((name && !name->is_string()) || (label && !label->is_string())) {
      const std::string at = fmt::format("{}fields[{}].", where, i);
      texts.truthy(name, prefix, at + "name");
      texts.truthy(label, prefix, at + "label");
    }
  }
}

}  // namespace

std::vector<std::string> validate_page_texts(const JsonValue& page, const std::string& label) {
  std::vector<std::string> errors;
  if (!page.is_object()) return errors;
  TextCheck texts(errors);
  const std::string prefix = fmt::format("[{}] ", label);

  for (std::string_view key :
       {"pageId", "pageTitle", "pageSubject", "pageIcon", "primaryKey", "displayField", "apiPath"})
    texts.present(member(page, key), prefix, key);

  check_field_texts(array_member(page, "fields"), prefix, std::string(), texts);

  const std::span<const JsonValue> details = array_member(page, "details");
  for (std::size_t d = 0; d < details.size(); ++d) {
    const std::string where = fmt::format("details[{}].", d);
    texts.truthy(member(details[d], "detailId"), prefix, where + "detailId");
    check_field_texts(array_member(details[d], "fields"), prefix, where, texts);
  }

  if (const JsonValue* features = member(page, "features")) {
    const std::span<const JsonValue> filters = array_member(*features, "dataFilters");
    for (std::size_t f = 0; f < filters.size(); ++f) {
      const std::string where = fmt::format("features.dataFilters[{}].", f);
      texts.present(member(filters[f], "name"), prefix, where + "name");
      texts.present(member(filters[f], "field"), prefix, where + "field");
    }
  }
  return errors;
}

std::vector<std::string> validate_app_texts(const JsonValue& payload) {
  std::vector<std::string> errors;
  TextCheck texts(errors);
  // The base of every request address; falsy values are "must be provided" already.
  if (const JsonValue* app = member(payload, "appConfig"))
    texts.truthy(member(*app, "apiBaseUrl"), "", "appConfig.apiBaseUrl");
  return errors;
}

}  // namespace mivora
