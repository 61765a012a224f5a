/*
 * Turns a page's `features` into its list filters: the status filter when enabled, then each
 * usable data filter with its display resolved. It also records whether anything ends up in the
 * "Filter" menu.
 */
#include "plugins/builtin/vanilla_js_auth/vanilla_js_auth_filters.h"

#include <string>

#include "generators/field_reading.h"
#include "generators/list_gen_support.h"
#include "plugins/builtin/shared/page_features.h"

namespace mivora::auth_page {

ListFilters build_list_filters(const JsonValue& page) {
  const JsonValue& features = member_or_null(page, "features");
  ListFilters out;

  const bool status_on = true_member(features, "enableStatusFilter");
  if (status_on) {
    out.status_filter = page_features::status_filter_object(member_or_null(features, "statusFilter"),
                                                            page_features::StatusDisplay::Included);
    out.has_dropdown_filters = text_member_is(out.status_filter, "display", "dropdown");
  }

  if (true_member(features, "enableDataFilter")) {
    // The status filter takes a toolbar place whatever its own display.
    int budget = status_on ? INLINE_FILTER_BUDGET - 1 : INLINE_FILTER_BUDGET;
    JsonArray filters;
    for (const JsonValue& definition : array_member(features, "dataFilters")) {
      if (!page_features::is_usable_data_filter(definition)) continue;
      const std::string* own = string_member(definition, "display");
      std::string display;
      // With the status filter on, the budget starts at 1. Of three usable filters with no display
      // of their own, the first goes inline and the other two go to the dropdown; a filter's own
      // display text spends no budget.
      if (own) {
        display = *own;
      } else if (budget > 0) {
        display = "inline";
        --budget;
      } else {
        display = "dropdown";
      }
      filters.push_back(page_features::data_filter_object(definition, display));
      // The flag is ORed in, so a dropdown status filter keeps it true even when every data filter
      // is inline.
      out.has_dropdown_filters = out.has_dropdown_filters || display == "dropdown";
    }
    out.data_filters = std::move(filters);
  }
  return out;
}

}  // namespace mivora::auth_page
