#pragma once

// COLUMN_MAPPING: the list table sorts on the server, and DataTables names the sorted column
// only by its index. The page script turns that index into a record member through this
// constant: null for the row number and the actions column, else the column key.

#include <span>
#include <string>

#include "generators/markup_style.h"
#include "json/json_value.h"

namespace mivora {

// The declaration "const COLUMN_MAPPING = [ ... ];" for the table fields in table order,
// lines joined by "\n" without a final line feed. The basic style comments every entry with
// its column number and label; keys and labels are written verbatim.
void format_column_mapping(std::string& out, MarkupStyle style, std::span<const JsonValue* const> table_fields);
std::string format_column_mapping(MarkupStyle style, std::span<const JsonValue> table_fields);

}  // namespace mivora
