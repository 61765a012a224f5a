#pragma once

// The pieces of a master-detail section script, one writer per piece, shared by the files
// that build them. Not for use outside the section script generator.

#include <array>
#include <span>
#include <string>

#include "generators/detail_fields.h"
#include "generators/markup_style.h"
#include "generators/text_builder.h"
#include "json/json_value.h"

namespace mivora::detail_section {

struct ScriptContext {
  ScriptContext(MarkupStyle style, const JsonValue& detail);
  // The slots point into `names`.
  ScriptContext(const ScriptContext&) = delete;
  ScriptContext& operator=(const ScriptContext&) = delete;

  MarkupStyle style;
  const JsonValue& detail;
  std::span<const JsonValue> fields;
  SectionNames names;
  // The slots of the pieces' fixed script: @P@ (names.pascal), @c@ (names.camel) and
  // @k@ (names.kebab).
  std::array<Slot, 3> slots;
};

// "formatCurrency" for a field whose `format` is "currency", else "formatNumber".
std::string_view formatter_of(const JsonValue& field);

// Each appends its piece; every piece but the lookups ends with a line break.
// Rows: lookups, state and row editing.
void add_lookup_section(std::string& out, const ScriptContext& ctx);
void add_state(std::string& out, const ScriptContext& ctx);
void add_render_table(std::string& out, const ScriptContext& ctx);
void add_row_cell(std::string& out, const ScriptContext& ctx, const JsonValue& field);
void add_add_row(std::string& out, const ScriptContext& ctx);
void add_remove_row(std::string& out, const ScriptContext& ctx);
void add_update_field(std::string& out, const ScriptContext& ctx);

// The record life cycle: totals, saving, loading, checks, clearing, view mode, binding.
void add_recalculate_totals(std::string& out, const ScriptContext& ctx);
void add_collect_items(std::string& out, const ScriptContext& ctx);
void add_load_items(std::string& out, const ScriptContext& ctx);
void add_validate_items(std::string& out, const ScriptContext& ctx);
void add_clear_items(std::string& out, const ScriptContext& ctx);
void add_apply_view_mode(std::string& out, const ScriptContext& ctx);
void add_add_button_binding(std::string& out, const ScriptContext& ctx);

}  // namespace mivora::detail_section
