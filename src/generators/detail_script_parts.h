#pragma once

// The pieces of a master-detail section script, one builder per piece, shared by the
// files that build them. Not for use outside the section script generator.

#include <string>

#include "generators/detail_fields.h"
#include "generators/markup_style.h"
#include "json/json_value.h"

namespace mivora::detail_section {

struct ScriptContext {
  MarkupStyle style;
  const JsonValue& detail;
  const JsonArray& fields;
  SectionNames names;
};

// "formatCurrency" for a field whose `format` is "currency", else "formatNumber".
std::string formatter_of(const JsonValue& field);

// Rows: lookups, state and row editing.
std::string lookup_section_js(const ScriptContext& ctx);
std::string state_js(const ScriptContext& ctx);
std::string render_table_js(const ScriptContext& ctx);
std::string row_cell_js(const ScriptContext& ctx, const JsonValue& field);
std::string add_row_js(const ScriptContext& ctx);
std::string remove_row_js(const ScriptContext& ctx);
std::string update_field_js(const ScriptContext& ctx);

// The record life cycle: totals, saving, loading, checks, clearing, view mode, binding.
std::string recalculate_totals_js(const ScriptContext& ctx);
std::string collect_items_js(const ScriptContext& ctx);
std::string load_items_js(const ScriptContext& ctx);
std::string validate_items_js(const ScriptContext& ctx);
std::string clear_items_js(const ScriptContext& ctx);
std::string apply_view_mode_js(const ScriptContext& ctx);
std::string add_button_binding_js(const ScriptContext& ctx);

}  // namespace mivora::detail_section
