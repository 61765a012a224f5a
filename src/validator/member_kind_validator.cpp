// Members that the plugins loop over, look into or take as texts, given a value of another
// kind. The page templates would stop half way on them ("cannot iterate over a bool") after
// some files are written, or the plugins would refuse them only when generating; either way
// `validate` would have called the payload valid. Absent members keep their fallbacks (the
// default status options, no header menu) and are not reported here; neither is
// null where every plugin reads it as nothing (status options, a header menu, an item's
// children). A null text is reported: the pages would show it as "none".

#include <fmt/format.h>

#include <span>
#include <string>
#include <string_view>
#include <type_traits>

#include "validator/checks.h"
#include "validator/vocabulary.h"

namespace mivora {

namespace {

std::string labelled(const std::string* label, const std::string& message) {
  return label ? fmt::format("[{}] {}", *label, message) : message;
}

// A member's path as given: a text, or a function that spells it out. Paths of list elements
// are spelt out only for a message, so a valid payload of many options pays no formatting.
template <class Path>
std::string path_text(const Path& path) {
  if constexpr (std::is_invocable_v<const Path&>) return path();
  else return std::string(path);
}

struct KindCheck {
  const std::string* label;  // names the page in messages; none for application settings
  std::vector<std::string>& errors;

  void wrong(const JsonValue& value, const std::string& path, std::string_view kind) {
    errors.push_back(labelled(label, fmt::format("{} must be {}, got {}", path, kind, json_type_name(value))));
  }
  // A present `value` (null included) of another kind than `is_kind` is reported.
  template <class Path, class IsKind>
  bool expect(const JsonValue* value, const Path& path, IsKind is_kind, std::string_view kind) {
    if (!value || is_kind(*value)) return true;
    wrong(*value, path_text(path), kind);
    return false;
  }
  // The same, with null taken as absent.
  template <class Path, class IsKind>
  bool expect_unless_null(const JsonValue* value, const Path& path, IsKind is_kind, std::string_view kind) {
    return absent_or_null(value) || expect(value, path, is_kind, kind);
  }
};

const auto string_kind = [](const JsonValue& v) { return v.is_string(); };
const auto array_kind = [](const JsonValue& v) { return v.is_array(); };
const auto object_kind = [](const JsonValue& v) { return v.is_object(); };

// The elements of a list the pages loop over and look into: objects only.
void check_object_elements(const JsonArray& list, const std::string& path, KindCheck& check) {
  for (std::size_t i = 0; i < list.size(); ++i)
    check.expect(
        &list[i], [&] { return fmt::format("{}[{}]", path, i); }, object_kind, "an object");
}

// The value and caption of each option of a filter's list, written into its <option>
// element: a number or a boolean reads as its JSON text there, while null would read
// "none" and a list or an object their template text.
void check_option_texts(const JsonArray& options, const std::string& path, KindCheck& check) {
  const auto scalar = [](const JsonValue& v) { return v.is_string() || v.is_number() || v.is_bool(); };
  for (std::size_t i = 0; i < options.size(); ++i) {
    for (std::string_view key : {std::string_view("value"), std::string_view("text")})
      check.expect(
          member(options[i], key), [&] { return fmt::format("{}[{}].{}", path, i, key); }, scalar,
          "a string, number or boolean");
  }
}

// The texts of a header menu item, shown as its caption, icon name, link and click script.
constexpr std::string_view MENU_ITEM_TEXTS[] = {"type", "label", "icon", "href", "onclick"};

// A menu's items; `nested` for the children of an item, a sub-menu of one level only.
void check_menu_items(const JsonValue* items, const std::string& path, KindCheck& check, bool nested = false) {
  if (!check.expect_unless_null(items, path, array_kind, "an array") || absent_or_null(items)) return;
  const JsonArray& list = items->as_array();
  for (std::size_t i = 0; i < list.size(); ++i) {
    const std::string item_path = fmt::format("{}[{}]", path, i);
    if (!check.expect(&list[i], item_path, object_kind, "an object")) continue;
    for (std::string_view key : MENU_ITEM_TEXTS)
      check.expect(
          member(list[i], key), [&] { return fmt::format("{}.{}", item_path, key); }, string_kind, "a string");
    if (!nested) check_menu_items(member(list[i], "children"), item_path + ".children", check, true);
  }
}

}  // namespace

std::vector<std::string> validate_page_member_kinds(const JsonValue& page, const std::string& label) {
  std::vector<std::string> errors;
  if (!page.is_object()) return errors;
  KindCheck check{&label, errors};

  // Left out, the plugins ask for the fields when generating.
  check.expect(member(page, "fields"), "fields", array_kind, "an array");
  check_menu_items(member(page, "headerMenu"), "headerMenu", check);

  if (const JsonValue* features = member(page, "features")) {
    if (const JsonValue* status = member(*features, "statusFilter")) {
      const JsonValue* options = member(*status, "options");
      if (check.expect_unless_null(options, "features.statusFilter.options", array_kind, "an array") &&
          !absent_or_null(options)) {
        check_object_elements(options->as_array(), "features.statusFilter.options", check);
        check_option_texts(options->as_array(), "features.statusFilter.options", check);
      }
    }
    const std::span<const JsonValue> filters = array_member(*features, "dataFilters");
    for (std::size_t f = 0; f < filters.size(); ++f) {
      const JsonValue* source = member(filters[f], "dataSource");
      const JsonValue* options = source ? member(*source, "options") : nullptr;
      if (const JsonArray* list = options ? options->get_array() : nullptr)
        check_option_texts(*list, fmt::format("features.dataFilters[{}].dataSource.options", f), check);
    }
  }
  return errors;
}

std::vector<std::string> validate_app_member_kinds(const JsonValue& payload) {
  std::vector<std::string> errors;
  KindCheck check{nullptr, errors};
  // The plugin is found by its id; falsy values are "must be provided" already.
  if (const JsonValue* app = member(payload, "appConfig")) {
    const JsonValue* plugin = member(*app, "plugin");
    if (truthy(plugin)) check.expect(plugin, "appConfig.plugin", string_kind, "a string");
  }
  return errors;
}

bool page_type_is_text(const JsonValue& page, const std::string& label, std::vector<std::string>& errors) {
  KindCheck check{&label, errors};
  return check.expect(member(page, "pageType"), "pageType", string_kind, "a string");
}

}  // namespace mivora
