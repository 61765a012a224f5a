/*
 * These checks only append to the caller's error list and never clear it, so the order of the
 * calls fixes the order of the messages. check_list_pages drives the rest: it checks the pages
 * array, then each page's pageId, and for list pages the required members, the title and the
 * plugin's own checks. check_toolbar_filter_ids gathers the element ids the toolbar keeps for
 * itself and hands them to page_features::check_filter_ids.
 */
#include "plugins/builtin/shared/page_checks.h"

#include <cstddef>

#include <fmt/format.h>

#include "json/json_members.h"
#include "plugins/builtin/shared/page_features.h"

namespace mivora::page_checks {

std::string page_label(const JsonValue& page) {
  const JsonValue* id = page.get("pageId");
  // A pageId of another kind, such as the number 42, gives "?" even though check_page_id accepts
  // it.
  return id && id->is_string() ? id->as_string() : std::string("?");
}

void check_page_id(const JsonValue& page, std::vector<std::string>& errors) {
  if (!page.get("pageId")) errors.push_back("pageId is required for each page");
}

void check_list_page_members(const JsonValue& page, std::string_view label, std::vector<std::string>& errors) {
  for (std::string_view member : {"primaryKey", "displayField", "apiPath"})
    if (!page.get(member)) errors.push_back(fmt::format("{} is required for page '{}'", member, label));
  const JsonValue* fields = page.get("fields");
  // The checks short-circuit, so as_array is called only on an array.
  if (!fields || !fields->is_array() || fields->as_array().empty())
    errors.push_back(fmt::format("fields is required and must not be empty for page '{}'", label));
}

void check_list_page_title(const JsonValue& page, std::string_view label, std::vector<std::string>& errors) {
  if (!page.get("pageTitle")) errors.push_back(fmt::format("pageTitle is required for page '{}'", label));
}

void check_list_pages(const JsonValue& payload, std::vector<std::string>& errors,
                      const std::function<void(const JsonValue& page, const std::string& label)>& more,
                      const std::function<bool(const JsonValue& page)>& is_list_page) {
  const JsonValue* pages = payload.get("pages");
  // With no usable pages array there is just this one message and no per-page check.
  if (!pages || !pages->is_array() || pages->as_array().empty()) {
    errors.push_back("pages is required and must not be empty");
    return;
  }
  for (const JsonValue& page : pages->as_array()) {
    // The label is taken before the pageId check, so a page without one is named "?" in its later
    // messages.
    const std::string label = page_label(page);
    check_page_id(page, errors);
    // A page that is not a list page gets only the pageId check.
    if (!is_list_page(page)) continue;
    check_list_page_members(page, label, errors);
    check_list_page_title(page, label, errors);
    more(page, label);
  }
}

void check_toolbar_filter_ids(const JsonValue& page, std::span<const JsonValue> filters, std::string_view label,
                              bool more_filters_panel, std::vector<std::string>& errors) {
  // At most two ids can be reserved, so a fixed array and a count are enough; the span covers only
  // the filled slots (none, one or both).
  std::string_view reserved[2];
  std::size_t count = 0;
  if (more_filters_panel) reserved[count++] = "filter-dropdown-panel";
  // truthy_member, not true_member, so that the check agrees with the templates, which show the
  // status select for any truthy value.
  if (truthy_member(member_or_null(page, "features"), "enableStatusFilter")) reserved[count++] = "filter-status";
  page_features::check_filter_ids(filters, std::span(reserved, count), label, errors);
}

}  // namespace mivora::page_checks
