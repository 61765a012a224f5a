#include "generators/detail_script.h"

#include "generators/detail_script_parts.h"

namespace mivora {

using namespace detail_section;

std::string detail_section::formatter_of(const JsonValue& field) {
  return text_of(field, "format") == "currency" ? "formatCurrency" : "formatNumber";
}

std::string generate_detail_js(MarkupStyle style, const JsonValue& detail) {
  const ScriptContext ctx{style, detail, array_of(detail, "fields"), section_names(detail)};
  // An empty lookup piece keeps its place, so pieces always sit at the same positions.
  const std::string pieces[] = {
      lookup_section_js(ctx),     state_js(ctx),          render_table_js(ctx),
      add_row_js(ctx),            remove_row_js(ctx),     update_field_js(ctx),
      recalculate_totals_js(ctx), collect_items_js(ctx),  load_items_js(ctx),
      validate_items_js(ctx),     clear_items_js(ctx),    apply_view_mode_js(ctx),
      add_button_binding_js(ctx),
  };
  std::string out;
  for (const std::string& piece : pieces) {
    if (&piece != &pieces[0]) out += '\n';
    out += piece;
  }
  return out;
}

}  // namespace mivora
