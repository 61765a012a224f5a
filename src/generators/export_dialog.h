#pragma once

// The export feature's two dialogs: "Export Data" (one input per export filter and the button
// that starts the job) and "Export Complete" (the download link). The export script and its
// bindings drive them through the element ids written here.

#include <string>
#include <string_view>

#include "generators/markup_style.h"
#include "json/json_value.h"

namespace mivora {

// Element id of an export filter's input: "export-filter-" + the name with "_" made "-".
std::string export_filter_element_id(std::string_view name);

// Both dialogs, or "" when the page's `exportFeatures` is not truthy. Filters are read only
// when `exportFeatures` is an object. The metronic text ends with a line feed, the basic one
// does not.
void generate_export_modal_html(std::string& out, MarkupStyle style, const JsonValue& page);
std::string generate_export_modal_html(MarkupStyle style, const JsonValue& page);

}  // namespace mivora
