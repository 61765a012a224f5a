#pragma once

// DataTables column definitions of a list page in the metronic markup (Bootstrap and
// Metronic classes, "ki-outline" icons, the theme's KTMenu dropdown), and the entry point that
// serves both markups.

#include <span>
#include <string>
#include <string_view>

#include "generators/markup_style.h"
#include "generators/text_builder.h"
#include "json/json_value.h"

namespace mivora {

// Basic style: exactly generate_columns_js_basic (page permissions do not apply there).
// `page_permissions` is the page's permissions entry, or nullptr when the payload has no auth;
// `readonly_config` the page's ReadonlyStatusConfig, or nullptr without workflow actions.
void generate_columns_js(std::string& out, MarkupStyle style, std::span<const JsonValue* const> table_fields,
                         std::string_view primary_key, std::string_view display_field,
                         const JsonValue* page_permissions, bool duplicate_allowed, const JsonValue* readonly_config);
std::string generate_columns_js(MarkupStyle style, std::span<const JsonValue> table_fields,
                                std::string_view primary_key, std::string_view display_field,
                                const JsonValue* page_permissions, bool duplicate_allowed,
                                const JsonValue* readonly_config);

// One column object for a table field after the first.
std::string generate_column_def_metronic(const JsonValue& field);

// The last column: View, Edit, Delete, optional Duplicate and Change Status, gated by the
// page permissions (CAN_UPDATE / CAN_DELETE / CAN_CREATE) when they set update or delete.
std::string generate_actions_column_metronic(std::string_view primary_key, std::string_view display_field,
                                             const JsonValue* page_permissions, bool duplicate_allowed,
                                             const JsonValue* readonly_config);

}  // namespace mivora
