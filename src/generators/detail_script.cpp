/*
 * Builds the whole script text for one master-detail section. A ScriptContext is filled once with
 * the markup style, the section's JSON, its `fields` array, its derived names and three name
 * slots, and every piece writer reads from it. generate_detail_js runs the thirteen writers in a
 * fixed order into one string. detail_has_grand_total lets callers check ahead of time whether
 * that script will write the page's grand total.
 */
#include "generators/detail_script.h"

#include "generators/detail_script_parts.h"

namespace mivora {

using namespace detail_section;

detail_section::ScriptContext::ScriptContext(MarkupStyle style, const JsonValue& detail)
    : style(style),
      detail(detail),
      fields(array_member(detail, "fields")),
      names(section_names(detail)),
      slots{{{"P", names.pascal}, {"c", names.camel}, {"k", names.kebab}}} {}

std::string_view detail_section::formatter_of(const JsonValue& field) {
  return text_member_is(field, "format", "currency") ? "formatCurrency" : "formatNumber";
}

void generate_detail_js(std::string& out, MarkupStyle style, const JsonValue& detail) {
  const ScriptContext ctx(style, detail);
  // An empty lookup piece keeps its place, so pieces always sit at the same positions.
  using Piece = void (*)(std::string&, const ScriptContext&);
  constexpr Piece pieces[] = {
      add_lookup_section,     add_state,          add_render_table,       add_add_row,
      add_remove_row,         add_update_field,   add_recalculate_totals, add_collect_items,
      add_load_items,         add_validate_items, add_clear_items,        add_apply_view_mode,
      add_add_button_binding,
  };
  for (Piece piece : pieces) {
    // Each writer is a different function, so only the first entry skips the break. For example,
    // "state" is always preceded by "\n", even when the lookup piece wrote nothing.
    if (piece != pieces[0]) out += '\n';
    piece(out, ctx);
  }
}

bool detail_has_grand_total(const JsonValue& detail) {
  // An absent `summary` goes through member_or_null. A summary without a `grandTotalField` text
  // gives an empty view, which means false.
  return !text_member(member_or_null(detail, "summary"), "grandTotalField").empty();
}

std::string generate_detail_js(MarkupStyle style, const JsonValue& detail) {
  std::string out;
  generate_detail_js(out, style, detail);
  return out;
}

}  // namespace mivora
