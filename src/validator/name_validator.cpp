// Names of a CRUD page that the generated pages build script identifiers, element ids and
// selectors from ("on{Name}Change", "{detailId}Items", id="order-date", $('#order-date')).
// Such a name is written into the page as it is, so anything but letters, digits and
// underscores could break the script or turn payload text into code: it is refused here.

#include <fmt/format.h>

#include <string_view>

#include "core/text_case.h"
#include "validator/checks.h"

namespace mivora {

namespace {

const JsonArray* array_at(const JsonValue& owner, std::string_view key) {
  const JsonValue* v = member(owner, key);
  return v ? v->get_array() : nullptr;
}

struct NameCheck {
  const std::string& label;
  std::vector<std::string>& errors;

  // A text `key` of `owner` that is not an identifier name; absent, empty and non-text
  // members are left to the checks that require them.
  void member_of(const JsonValue& owner, std::string_view key, const std::string& path) {
    const std::string* name = string_member(owner, key);
    if (!name || name->empty() || is_identifier_name(*name)) return;
    errors.push_back(fmt::format(
        "{}{}{} '{}' of page '{}' must be letters, digits and underscores, with a letter before any digit",
        path, path.empty() ? "" : ".", key, *name, label));
  }

  // `key` of every element of the array `list_key` of `owner`.
  void each_element(const JsonValue& owner, std::string_view list_key, std::string_view key,
                    const std::string& path) {
    const JsonArray* elements = array_at(owner, list_key);
    if (!elements) return;
    for (std::size_t i = 0; i < elements->size(); ++i)
      member_of((*elements)[i], key, fmt::format("{}{}[{}]", path, list_key, i));
  }
};

}  // namespace

std::vector<std::string> validate_script_names(const JsonValue& page, const std::string& label) {
  std::vector<std::string> errors;
  NameCheck check{label, errors};
  // The primary key names the form's hidden key input.
  check.member_of(page, "primaryKey", "");

  if (const JsonArray* fields = array_at(page, "fields")) {
    for (std::size_t i = 0; i < fields->size(); ++i) {
      const std::string path = fmt::format("fields[{}]", i);
      check.member_of((*fields)[i], "name", path);
      check.member_of((*fields)[i], "tableField", path);
    }
  }

  if (const JsonValue* features = member(page, "features"))
    check.each_element(*features, "dataFilters", "name", "features.");

  if (const JsonArray* details = array_at(page, "details")) {
    for (std::size_t d = 0; d < details->size(); ++d) {
      const std::string path = fmt::format("details[{}]", d);
      check.member_of((*details)[d], "detailId", path);
      check.each_element((*details)[d], "fields", "name", path + ".");
    }
  }
  return errors;
}

}  // namespace mivora
