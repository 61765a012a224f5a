#pragma once

// The checks of a payload page that the built-in plugins' `validate` make alike: the members
// a list page cannot be built without, and the element ids of its toolbar filters.

#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "json/json_value.h"

namespace mivora::page_checks {

// The page's name in messages: its text `pageId` (the empty text included), else "?".
std::string page_label(const JsonValue& page);

// "pageId is required for each page" when the page is not an object or has no `pageId`
// (any value counts).
void check_page_id(const JsonValue& page, std::vector<std::string>& errors);

// The members of a list page, in this order: "primaryKey is required for page '{label}'",
// the same for displayField and apiPath (each present with any value), then "fields is
// required and must not be empty for page '{label}'" unless `fields` is a non-empty array.
void check_list_page_members(const JsonValue& page, std::string_view label, std::vector<std::string>& errors);

// "pageTitle is required for page '{label}'" when the page has no `pageTitle`: every message,
// panel title and empty-table text of a list page names the page by it.
void check_list_page_title(const JsonValue& page, std::string_view label, std::vector<std::string>& errors);

// A payload's pages: "pages is required and must not be empty" unless `pages` is a non-empty
// array; else, page by page, check_page_id, then, for a page that `is_list_page` (by default
// every page), check_list_page_members, check_list_page_title and `more` with the page and
// its label (the plugin's own checks of a list page).
void check_list_pages(
    const JsonValue& payload, std::vector<std::string>& errors,
    const std::function<void(const JsonValue& page, const std::string& label)>& more,
    const std::function<bool(const JsonValue& page)>& is_list_page = [](const JsonValue&) { return true; });

// The data filters' names and element ids (check_filter_ids), against the ids the list
// toolbar gives fixed meanings: the "More Filters" panel when the toolbar has one
// (`more_filters_panel`), and the status select wherever the page shows it (its templates
// show it for any truthy `features.enableStatusFilter`, not only for true). `filters` are the
// filter objects the page is drawn with.
void check_toolbar_filter_ids(const JsonValue& page, std::span<const JsonValue> filters, std::string_view label,
                              bool more_filters_panel, std::vector<std::string>& errors);

}  // namespace mivora::page_checks
