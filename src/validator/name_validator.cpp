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

class NameCheck {
 public:
  NameCheck(const std::string& label, std::vector<std::string>& errors) : label_(label), errors_(errors) {}

  // The text `key` of `owner`, which `where()` locates ("fields[2]."; built only for a
  // message, as nearly every name passes). Absent, empty and non-text members are left to the
  // checks that require them.
  template <class Where>
  void check(const JsonValue& owner, std::string_view key, Where where) {
    check_value(member(owner, key), key, where);
  }

  // The same for the member `key` already found (nullptr when absent).
  template <class Where>
  void check_value(const JsonValue* value, std::string_view key, Where where) {
    const std::string* name = value ? value->get_string() : nullptr;
    if (!name || name->empty() || is_identifier_name(*name)) return;
    errors_.push_back(
        fmt::format("{}{} '{}' of page '{}' must be letters, digits and underscores, with a letter before any digit",
                    where(), key, *name, label_));
  }

  // `key` of every element of the array `list_key` of `owner`.
  template <class Where>
  void each(const JsonValue& owner, std::string_view list_key, std::string_view key, Where where) {
    const std::span<const JsonValue> elements = array_member(owner, list_key);
    for (std::size_t i = 0; i < elements.size(); ++i)
      check(elements[i], key, [&] { return fmt::format("{}{}[{}].", where(), list_key, i); });
  }

 private:
  const std::string& label_;
  std::vector<std::string>& errors_;
};

std::string page_level() { return {}; }

}  // namespace

std::vector<std::string> validate_script_names(const JsonValue& page, const std::string& label) {
  std::vector<std::string> errors;
  NameCheck names(label, errors);
  // The primary key names the form's hidden key input.
  names.check(page, "primaryKey", page_level);
  {
    const std::span<const JsonValue> fields = array_member(page, "fields");
    for (std::size_t i = 0; i < fields.size(); ++i) {
      const JsonObject* members = fields[i].get_object();
      if (!members) continue;
      // One walk over the field's many members finds both (tableField is mostly absent).
      const JsonValue* name = nullptr;
      const JsonValue* table_field = nullptr;
      for (const auto& [key, value] : *members) {
        const std::string_view k = key;
        if (!name && k == std::string_view("name")) name = &value;
        else if (!table_field && k == std::string_view("tableField")) table_field = &value;
      }
      const auto field = [i] { return fmt::format("fields[{}].", i); };
      names.check_value(name, "name", field);
      names.check_value(table_field, "tableField", field);
    }
  }
  if (const JsonValue* features = member(page, "features"))
    names.each(*features, "dataFilters", "name", [] { return std::string("features."); });
  const std::span<const JsonValue> details = array_member(page, "details");
  for (std::size_t d = 0; d < details.size(); ++d) {
    const auto detail = [d] { return fmt::format("details[{}].", d); };
    names.check(details[d], "detailId", detail);
    names.each(details[d], "fields", "name", detail);
  }
  return errors;
}

}  // namespace mivora
