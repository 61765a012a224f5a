/*
 * Builds the sidebar model {"items": [...]} from a payload. build_navigation picks one source: the
 * manual `navigation` block, a tree derived from the pages' `pageGroup` paths, or a flat page
 * list. For the manual block, pages are indexed by `pageId` so that normalize_nav_items can
 * recursively fill in missing labels and icons. For the group tree, group objects are appended as
 * they are first met, and each group's position is remembered as an index path keyed by its label
 * prefix. Broken invariants end the program through stop_program instead of returning an error.
 */
#include "generators/navigation_generator.h"

#include <cstdio>
#include <cstdlib>
#include <vector>

#include "json/json_members.h"

namespace mivora {

namespace {

// A broken precondition or invariant: no payload that passed the validator gets here, so
// carrying on would only produce a wrong sidebar.
[[noreturn]] void stop_program(const std::string& message) {
  // The message is written and flushed before abort, which ends the process at once.
  std::fprintf(stderr, "%s\n", message.c_str());
  std::fflush(stderr);
  std::abort();
}

std::string page_ref_of(const JsonValue& page) { return std::string(text_member(page, "pageId")); }

std::string page_label_of(const JsonValue& page) {
  // A text `pageTitle` wins; otherwise the label is the `pageId` text, so a page with id "orders"
  // and no title is labelled "orders".
  if (const std::string* title = string_member(page, "pageTitle")) return *title;
  return page_ref_of(page);
}

// The default argument of text_member supplies DEFAULT_NAV_ICON when the page names no icon.
std::string page_icon_of(const JsonValue& page) { return std::string(text_member(page, "pageIcon", DEFAULT_NAV_ICON)); }

// Page item of the group tree: type, pageRef, label, icon, in that order.
JsonValue tree_page_item(const JsonValue& page) {
  JsonObject item;
  item.set("type", "page");
  item.set("pageRef", page_ref_of(page));
  item.set("label", page_label_of(page));
  item.set("icon", page_icon_of(page));
  return item;
}

// Label paths are lists of arbitrary texts; a length prefix per label keeps the table key
// unambiguous whatever bytes the labels hold.
std::string label_path_key(const std::vector<std::string>& labels) {
  // Labels {"a:b","c"} give "3:a:b1:c" while {"a","b:c"} give "1:a3:b:c", so paths that join to
  // the same plain text still get different keys.
  std::string key;
  for (const std::string& label : labels) {
    key += std::to_string(label.size());
    key += ':';
    key += label;
  }
  return key;
}

// The list that an index path names: the top level, or the `children` of a group.
JsonArray& list_at(JsonArray& top, const std::vector<std::size_t>& index_path) {
  // An empty index path returns the top list itself; every step checks the position, the presence
  // of `children` and its array type, and stops the program on any failure.
  JsonArray* list = &top;
  for (std::size_t position : index_path) {
    if (position >= list->size()) stop_program("invalid index path during hierarchical build");
    JsonValue* children = (*list)[position].get("children");
    if (!children) stop_program("invalid index path during hierarchical build");
    if (!children->is_array()) stop_program("children must be array");
    list = &children->as_array();
  }
  return *list;
}

JsonValue build_group_navigation(std::span<const JsonValue> pages) {
  JsonArray top;
  // Maps a label-path key to the index path of its group, so a later page with the same prefix
  // reuses the group instead of adding a duplicate; groups are only ever appended, so stored paths
  // stay valid.
  std::unordered_map<std::string, std::vector<std::size_t>> groups;
  for (const JsonValue& page : pages) {
    std::vector<std::string> path;
    // Non-text labels are skipped, so ["Sales", 5, "Orders"] groups the page as ["Sales",
    // "Orders"].
    for (const JsonValue& label : array_member(page, "pageGroup"))
      if (const std::string* text = label.get_string()) path.push_back(*text);

    std::vector<std::size_t> index_path;
    std::vector<std::string> prefix;
    for (const std::string& label : path) {
      prefix.push_back(label);
      const std::string key = label_path_key(prefix);
      // An existing group only moves the walk one level deeper.
      if (auto found = groups.find(key); found != groups.end()) {
        index_path = found->second;
        continue;
      }
      // Example: a first page with ["A","B"] creates A at [0] and B at [0,0]; a second page with
      // ["A","C"] finds A by key and adds C at [0,1].
      JsonArray& parent = list_at(top, index_path);
      JsonObject group;
      group.set("type", "group");
      group.set("label", label);
      group.set("children", JsonArray{});
      parent.push_back(std::move(group));
      index_path.push_back(parent.size() - 1);
      groups.emplace(key, index_path);
    }
    // The page goes into the deepest group of its path, or into the top level when its path is
    // empty.
    list_at(top, index_path).push_back(tree_page_item(page));
  }
  return JsonObject{{"items", std::move(top)}};
}

}  // namespace

// A later page with the same id overwrites the earlier entry; the pointers stay valid only while
// `pages` lives.
NavPageIndex build_nav_page_index(std::span<const JsonValue> pages) {
  NavPageIndex index;
  for (const JsonValue& page : pages)
    if (const std::string* id = string_member(page, "pageId")) index[*id] = &page;
  return index;
}

JsonValue build_flat_navigation(std::span<const JsonValue> pages, bool with_icons) {
  JsonArray items;
  for (const JsonValue& page : pages) {
    JsonObject item;
    item.set("pageRef", page_ref_of(page));
    item.set("label", page_label_of(page));
    if (with_icons) item.set("icon", page_icon_of(page));
    items.push_back(std::move(item));
  }
  return JsonObject{{"items", std::move(items)}};
}

JsonArray normalize_nav_items(std::span<const JsonValue> items, const NavPageIndex& page_index, std::size_t depth) {
  // Top items are at depth 1, so a group at depth 3 recurses with depth 4 and stops the program,
  // even when it has no children.
  if (depth > MAX_NAV_DEPTH)
    stop_program("Navigation nesting exceeds maximum depth of " + std::to_string(MAX_NAV_DEPTH));

  JsonArray result;
  result.reserve(items.size());
  for (const JsonValue& element : items) {
    const std::string* own_type = string_member(element, "type");
    const std::string kind = own_type ? *own_type : "page";
    // Members of an object element are copied through; a non-object element becomes an empty page
    // item with label "" and the default icon.
    JsonObject item = element.is_object() ? element.as_object() : JsonObject{};
    item.set("type", kind);

    if (kind == "group") {
      JsonArray children = normalize_nav_items(array_member(element, "children"), page_index, depth + 1);
      item.set("children", std::move(children));
    } else if (kind == "page") {
      const std::string* ref = string_member(element, "pageRef");
      const JsonValue* page = nullptr;
      if (ref) {
        if (auto found = page_index.find(*ref); found != page_index.end()) page = found->second;
      }
      // A label already present is kept whatever its type; otherwise the referenced page's title,
      // then the pageRef, then "".
      if (!item.contains("label")) {
        const std::string* title = page ? string_member(*page, "pageTitle") : nullptr;
        item.set("label", title ? *title : ref ? *ref : std::string());
      }
      if (!item.contains("icon")) {
        const std::string* icon = page ? string_member(*page, "pageIcon") : nullptr;
        item.set("icon", icon ? *icon : std::string(DEFAULT_NAV_ICON));
      }
    }
    // Items of any other type keep their members and only gain the explicit `type`.
    result.push_back(std::move(item));
  }
  return result;
}

JsonValue build_navigation(const JsonValue& payload) {
  // A non-object payload yields {"items": []}.
  if (!payload.is_object()) return build_flat_navigation({}, true);
  const std::span<const JsonValue> pages = array_member(payload, "pages");

  if (const JsonValue* navigation = payload.get("navigation"); navigation && is_truthy(*navigation)) {
    const NavPageIndex index = build_nav_page_index(pages);
    return JsonObject{{"items", normalize_nav_items(array_member(*navigation, "items"), index, 1)}};
  }

  // One page with a truthy `pageGroup` switches every page to the group tree; pages without a
  // group then sit at the top level.
  for (const JsonValue& page : pages) {
    const JsonValue* group = page.get("pageGroup");
    if (group && is_truthy(*group)) return build_group_navigation(pages);
  }
  return build_flat_navigation(pages, true);
}

// Non-object elements are skipped and a missing `type` counts as "page"; this walk checks no depth
// limit.
bool nav_items_reference_page(std::span<const JsonValue> items, std::string_view page_id) {
  for (const JsonValue& element : items) {
    if (!element.is_object()) continue;
    const std::string* own_type = string_member(element, "type");
    const std::string_view kind = own_type ? std::string_view(*own_type) : "page";
    if (kind == "group") {
      const JsonValue* children = element.get("children");
      if (children && children->is_array() && nav_items_reference_page(children->as_array(), page_id)) return true;
    } else if (kind == "page") {
      const std::string* ref = string_member(element, "pageRef");
      if (ref && *ref == page_id) return true;
    }
  }
  return false;
}

bool is_page_in_navigation(const JsonValue& payload, std::string_view page_id) {
  const JsonValue* navigation = payload.get("navigation");
  const JsonValue* items = navigation ? navigation->get("items") : nullptr;
  return items && items->is_array() && nav_items_reference_page(items->as_array(), page_id);
}

}  // namespace mivora
