#pragma once

// The markup of one master-detail section inside the record form: a title with an
// "Add Item" button, the items table (header only: rows are drawn by the section's script),
// an empty-state note and an optional, initially hidden summary footer.
//
// Element ids, shared with the section's script (K is `detailId` with "_" turned into "-"):
// "btn-add-K", "K-table", "K-body", "K-empty", "K-footer", "K-summary-total-items",
// "K-summary-total-qty", "K-summary-grand-total".

#include <string>

#include "generators/markup_style.h"
#include "json/json_value.h"

namespace mivora {

// Starts with a line break and has none at its end; callers join sections with "\n".
void generate_detail_section_html(std::string& out, MarkupStyle style, const JsonValue& detail);
std::string generate_detail_section_html(MarkupStyle style, const JsonValue& detail);

}  // namespace mivora
