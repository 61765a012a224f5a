#pragma once

// The export feature's scripts: the function that loads the options of API-backed select
// filters, the export script itself (open the dialog, collect filter conditions, start the
// job, poll it, offer the download) and the statements that bind the dialogs' buttons.

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "generators/markup_style.h"
#include "json/json_value.h"

namespace mivora {

// The objects whose `type` is exactly "select" and whose `dataSource` is an object with
// `type` exactly "api", in order. Points into `items`.
std::vector<const JsonValue*> api_select_fields(std::span<const JsonValue> items);

// The function _initExportFilters, one lookup request per API select filter; "" when there is
// none. Lookup items are HTML-escaped (the page's escapeHtml) where they become options. With
// `dialog_id` (the export dialog when it is a modal dialog with a focus trap) the filters'
// lists open inside that dialog.
void generate_init_export_filters_js(std::string& out, std::span<const JsonValue> filters,
                                     std::string_view dialog_id = {});
std::string generate_init_export_filters_js(std::span<const JsonValue> filters, std::string_view dialog_id = {});

// The export script; "" when the page's `exportFeatures` is not truthy.
void generate_export_js(std::string& out, MarkupStyle style, const JsonValue& page);
std::string generate_export_js(MarkupStyle style, const JsonValue& page);

// The condition blocks of _buildExportBody, one per filter in order.
void write_export_filter_conditions(std::string& out, std::span<const JsonValue> filters);
std::string write_export_filter_conditions(std::span<const JsonValue> filters);

// The statements placed inside the page's initEventListeners(), each indented four blanks.
void generate_export_init_js(std::string& out, MarkupStyle style, const JsonValue& page);
std::string generate_export_init_js(MarkupStyle style, const JsonValue& page);

}  // namespace mivora
