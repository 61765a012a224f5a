// Checks of the manual sidebar navigation. The sidebar generators handle at most
// NAV_MAX_DEPTH levels; deeper arrays are reported once and never walked.

#include <fmt/format.h>

#include "validator/checks.h"
#include "validator/vocabulary.h"

namespace mivora {

namespace {

// Collects every text pageId of the pages array, with duplicates collapsed by the set. When pages
// is absent or not an array the set is empty, so every page reference later misses.
std::set<std::string> page_id_set(const JsonValue& payload) {
  std::set<std::string> ids;
  const JsonValue* pages = member(payload, "pages");
  if (const JsonArray* list = pages ? pages->get_array() : nullptr)
    for (const JsonValue& page : *list)
      if (const std::string* id = string_member(page, "pageId")) ids.insert(*id);
  return ids;
}

}  // namespace

CheckMessages validate_navigation(const JsonValue& payload, ValidationScope scope) {
  CheckMessages out;
  const JsonValue* navigation = member(payload, "navigation");
  // The navigation block is optional: absent or null gives no messages at all.
  if (absent_or_null(navigation)) return out;
  if (!navigation->is_object()) {
    out.errors.push_back(fmt::format("navigation must be an object, got {}", json_type_name(*navigation)));
    return out;
  }
  const JsonValue* items = member(*navigation, "items");
  // Without an items array nothing below is walked; one error stands for the whole block.
  if (!items || !items->is_array()) {
    out.errors.emplace_back("navigation.items must be an array of navigation items");
    return out;
  }
  // Top-level items are depth 1 and their paths start at navigation.items. Each nested level
  // appends [i].children, e.g. navigation.items[2].children[0].
  validate_nav_items(items->as_array(), page_id_set(payload), 1, "navigation.items", out.errors, out.warnings, scope);
  return out;
}

void validate_nav_items(const JsonArray& items, const std::set<std::string>& page_ids, int depth,
                        const std::string& path, std::vector<std::string>& errors, std::vector<std::string>& warnings,
                        ValidationScope scope) {
  // The check comes before any item is looked at. An over-deep children array therefore yields one
  // error for its path, and none of its items or their descendants are checked.
  if (depth > NAV_MAX_DEPTH) {
    errors.push_back(
        fmt::format("{} exceeds the maximum nesting depth of {}. Flatten the structure or remove the deepest group.",
                    path, NAV_MAX_DEPTH));
    return;
  }
  for (std::size_t i = 0; i < items.size(); ++i) {
    const JsonValue& item = items[i];
    const std::string item_path = fmt::format("{}[{}]", path, i);
    // A non-object item is reported and skipped; the loop carries on with its siblings.
    if (!item.is_object()) {
      errors.push_back(fmt::format("{} must be an object, got {}", item_path, json_type_name(item)));
      continue;
    }

    const std::string* type_text = string_member(item, "type");
    // An item without a type text is treated as a page, so it must then carry a pageRef.
    const std::string type = type_text ? *type_text : std::string("page");
    if (!list_contains(VALID_NAV_ITEM_TYPES, type)) {
      errors.push_back(
          fmt::format("{}.type is invalid: '{}'. Valid types: {}", item_path, type, join_words(VALID_NAV_ITEM_TYPES)));
      continue;
    }

    const JsonValue* badge = member(item, "badgeColor");
    if (!absent_or_null(badge)) {
      // A badgeColor that is not a string is looked up as an empty text, and the message shows it
      // that way.
      const std::string color = badge->is_string() ? badge->as_string() : std::string();
      if (!list_contains(VALID_BADGE_COLORS, color))
        errors.push_back(fmt::format("{}.badgeColor is invalid: '{}'. Valid colors: {}", item_path, color,
                                     join_words(VALID_BADGE_COLORS)));
    }

    // Only page and group items get this warning, and the item is still accepted.
    if (depth > 1 && truthy_member(item, "icon") && (type == "page" || type == "group"))
      warnings.push_back(
          fmt::format("{}.icon is set at depth {} but icons are only rendered at depth 1; this icon will be ignored.",
                      item_path, depth));

    if (type == "page") {
      const JsonValue* ref = member(item, "pageRef");
      if (is_non_empty_string(ref)) {
        const std::string& text = ref->as_string();
        if (!page_ids.contains(text)) {
          // In form scope the other pages may come from separate sessions, so a miss is only a
          // warning; every other scope makes it an error.
          if (scope == ValidationScope::Form)
            warnings.push_back(
                fmt::format("{}.pageRef '{}' does not match any pageId in 'pages'. Sidebar will filter at "
                            "runtime based on existing output files.",
                            item_path, text));
          else
            errors.push_back(
                fmt::format("{}.pageRef '{}' does not match any pageId in 'pages'. Add the page or fix the reference.",
                            item_path, text));
        }
      } else {
        errors.push_back(fmt::format("{}.pageRef must be provided when type='page'", item_path));
      }
    } else if (type == "group") {
      if (!truthy_member(item, "label"))
        errors.push_back(fmt::format("{}.label must be provided when type='group'", item_path));
      const JsonValue* children = member(item, "children");
      // A group must hold at least one child. Only a non-empty children array is walked, one level
      // deeper, with the same page ids and scope.
      if (children && children->is_array() && !children->as_array().empty())
        validate_nav_items(children->as_array(), page_ids, depth + 1, fmt::format("{}.children", item_path), errors,
                           warnings, scope);
      else errors.push_back(fmt::format("{}.children must be a non-empty array when type='group'", item_path));
    }
  }
}

}  // namespace mivora
