#pragma once

// DataTables column definitions of a list page in the basic markup: the row number, the first
// table field as the link that opens the record, one column per further field rendered by its
// type, and the actions dropdown. The text goes, unchanged, between "columns: [" and "]" of
// the page script.

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "generators/text_builder.h"
#include "json/json_value.h"

namespace mivora {

// `readonly_config` is the page's ReadonlyStatusConfig, or nullptr for a page without
// workflow actions; given (whatever its shape), the actions menu gains "Change Status" and
// hides Edit and Delete for records in a readonly status. Column objects are joined by ",\n",
// every line indented by twelve blanks, with no final line feed.
void generate_columns_js_basic(std::string& out, std::span<const JsonValue* const> table_fields,
                               std::string_view primary_key, std::string_view display_field, bool duplicate_allowed,
                               const JsonValue* readonly_config);
std::string generate_columns_js_basic(std::span<const JsonValue> table_fields, std::string_view primary_key,
                                      std::string_view display_field, bool duplicate_allowed,
                                      const JsonValue* readonly_config);

// One column object for a table field after the first.
void add_column_def_basic(TextBuilder& b, const JsonValue& field);
std::string generate_column_def_basic(const JsonValue& field);

// Whether the page offers Duplicate: its `features.duplicateAllowed` is the JSON boolean true
// (the text "true" or the number 1 do not count).
bool page_allows_duplicate(const JsonValue& page);

// Whether a select field's static options carry a badge (some option's `badge` is truthy):
// such a field is rendered through a badge map.
bool has_badge_options(const JsonValue& field);

// Pointers to each of `values`, for the callers that hold the table fields as values.
std::vector<const JsonValue*> pointers_to(std::span<const JsonValue> values);

}  // namespace mivora
