#pragma once

// The sidebar model (`NavigationModel`) that the custom and auth plugins place under the
// template key `navigation`: {"items": [NavItem, ...]}.
//
// Three sources, in order of preference: the payload's manual `navigation` block (chosen by
// truthiness alone, whatever its shape), the pages' `pageGroup` paths, and the plain page
// list. Every operation is a pure function of the payload and never fails; missing or
// ill-typed members take defaults.

#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>

#include "json/json_value.h"

namespace mivora {

// Groups of a manual block may stand at depths 1 and 2 only; the payload validator rejects
// deeper nesting before any generation.
inline constexpr std::size_t MAX_NAV_DEPTH = 3;

// Icon of a page that names none.
inline constexpr std::string_view DEFAULT_NAV_ICON = "element-2";

// `pageId` text -> page object, for every object in `pages` with a text `pageId`; a later
// page with the same id replaces an earlier one. Points into the payload.
using NavPageIndex = std::unordered_map<std::string, const JsonValue*>;

NavPageIndex build_nav_page_index(std::span<const JsonValue> pages);

JsonValue build_navigation(const JsonValue& payload);

// One item per page: `pageRef`, `label`, and `icon` when `with_icons`; no `type` member.
JsonValue build_flat_navigation(std::span<const JsonValue> pages, bool with_icons);

// Completes the items of a manual block: `type` defaults to "page", groups get their children
// completed (depth + 1), page items get `label` and `icon` from the referenced page when they
// lack them. Stops the program when `depth` exceeds MAX_NAV_DEPTH (a broken precondition).
JsonArray normalize_nav_items(std::span<const JsonValue> items, const NavPageIndex& page_index, std::size_t depth);

// Whether the manual block (never the derived tree or list) references the page.
bool is_page_in_navigation(const JsonValue& payload, std::string_view page_id);
bool nav_items_reference_page(std::span<const JsonValue> items, std::string_view page_id);

}  // namespace mivora
