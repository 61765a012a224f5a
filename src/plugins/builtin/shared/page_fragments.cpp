/*
 * Builds the template fragments shared by the built-in list pages. add_form_fragments reads the
 * page's fields once into FieldView records and passes them, with the plugin's FormScriptNames, to
 * each form and script generator. add_detail_fragments walks the page's `details` array once for
 * each of its three texts and then sets a flag for the grand total. table_fields_value maps
 * pointers into the JSON `fields` back to the converted template values at the same positions.
 */
#include "plugins/builtin/shared/page_fragments.h"

#include <vector>

#include "generators/checkbox_scripts.h"
#include "generators/column_mapping.h"
#include "generators/default_values.h"
#include "generators/detail_lookup.h"
#include "generators/detail_script.h"
#include "generators/detail_section.h"
#include "generators/field_reading.h"
#include "generators/form_layout.h"
#include "generators/form_scripts.h"
#include "generators/idgen_scripts.h"
#include "generators/select2_flatpickr.h"
#include "generators/text_case_numeric.h"
#include "json/json_members.h"

namespace mivora::page_features {

namespace te = template_engine;

void add_form_fragments(PageContext& ctx, const JsonValue& page, std::span<const JsonValue* const> table_fields,
                        const ColumnsWriter& write_columns, const FormScriptNames& names) {
  // Every fragment below walks the same fields: each is looked at once, here.
  const std::vector<FieldView> fields = field_views(array_member(page, "fields"));
  const bool horizontal = text_member_is(member_or_null(page, "features"), "fieldLayout", "horizontal");
  // One flag gates both constant reservation blocks below: without a reserving field those keys
  // are still set, to empty text.
  const bool reserve = has_idgen_reserve_field(fields);
  // Metronic gets the "metronic" handlers; every other markup style gets "basic".
  const std::string_view checkbox_style = names.style == MarkupStyle::Metronic ? "metronic" : "basic";
  const MarkupStyle style = names.style;

  // The lambdas capture locals by reference, so they must run while this call is still live.
  ctx.set_text("form_fields_html", [&](std::string& out) { generate_form_fields_html(out, style, page, horizontal); });
  ctx.set_text("validation_js", [&](std::string& out) { generate_validation_js(out, fields); });
  ctx.set_text("save_fields_js", [&](std::string& out) { generate_save_fields_js(out, fields, names.save_target); });
  ctx.set_text("load_fields_js",
               [&](std::string& out) { generate_load_fields_js(out, fields, text_member(page, "primaryKey")); });
  ctx.set_text("default_values_js", [&](std::string& out) { generate_default_values_js(out, fields); });
  ctx.set_text("idgen_defaults_js", [&](std::string& out) { generate_idgen_defaults_js(out, fields); });
  // The state and helper blocks are fixed texts, set directly and not generated per field.
  ctx.set_text("idgen_reserve_state_js", reserve ? IDGEN_RESERVE_STATE_JS : std::string_view());
  ctx.set_text("idgen_reserve_cancel_js", [&](std::string& out) { generate_idgen_reserve_cancel_js(out, fields); });
  ctx.set_text("idgen_reserve_confirm_js", [&](std::string& out) {
    generate_idgen_reserve_confirm_js(out, fields, names.confirm_indent, names.edit_flag);
  });
  ctx.set_text("idgen_reserve_helpers_js", reserve ? IDGEN_RESERVE_HELPERS_JS : std::string_view());
  ctx.set_text("checkbox_handlers_js",
               [&](std::string& out) { generate_checkbox_handlers_js(out, fields, checkbox_style); });
  ctx.set_text("checkbox_bindings_js", [&](std::string& out) { generate_checkbox_bindings_js(out, fields); });
  // The mapping follows `table_fields`, the caller's ordered list, not the FieldView list built
  // above.
  ctx.set_text("column_mapping_js", [&](std::string& out) { format_column_mapping(out, style, table_fields); });
  // The plugin's own column generator is handed on unchanged.
  ctx.set_text("columns_js", write_columns);
  ctx.set_text("duplicate_fields_js", [&](std::string& out) { generate_duplicate_fields_js(out, fields); });
  ctx.set_text("select2_init_js", [&](std::string& out) { generate_select2_init_js(out, fields, names.dialog_id); });
  ctx.set_text("flatpickr_init_js", [&](std::string& out) { generate_flatpickr_init_js(out, fields); });
  ctx.set_text("text_case_init_js", [&](std::string& out) { generate_text_case_init_js(out, fields); });
  ctx.set_text("numeric_init_js", [&](std::string& out) { generate_numeric_init_js(out, fields); });
}

void add_detail_fragments(PageContext& ctx, MarkupStyle style, const JsonValue& page) {
  const std::span<const JsonValue> details = array_member(page, "details");
  ctx.set_text("detail_sections_html", [&](std::string& out) {
    for (const JsonValue& detail : details) {
      // Comparing the address with the first element puts a line feed before every section but the
      // first; details A, B, C give "A\nB\nC", and an empty array gives empty text.
      if (&detail != details.data()) out += '\n';
      generate_detail_section_html(out, style, detail);
    }
  });
  ctx.set_text("detail_js", [&](std::string& out) {
    for (const JsonValue& detail : details) {
      if (&detail != details.data()) out += '\n';
      generate_detail_js(out, style, detail);
    }
  });
  ctx.set_text("detail_lookup_init_js", [&](std::string& out) {
    for (const JsonValue& detail : details) {
      // The separator depends on what is already written, not on position, so sections that write
      // nothing earlier never cause a leading line feed.
      const std::size_t before = out.size();
      if (before > 0) out += '\n';
      const std::size_t start = out.size();
      generate_detail_lookup_init_js(out, detail);
      // If out was "X" and this section writes nothing, then before is 1, the line feed makes the
      // size 2, start is 2, and the resize back to 1 removes the stray separator.
      if (out.size() == start) out.resize(before);
    }
  });
  bool grand_total = false;
  // Short-circuit: once one section reports a grand total, later sections are not asked.
  for (const JsonValue& detail : details) grand_total = grand_total || detail_has_grand_total(detail);
  // This is set as a JSON boolean, not as text, so templates can test it directly.
  ctx.set("has_grand_total", JsonValue(grand_total));
}

te::Value table_fields_value(const te::Value& page_value, std::span<const JsonValue> fields,
                             std::span<const JsonValue* const> table_fields) {
  const std::span<const te::Value> converted = page_value.attr("fields").items();
  std::vector<te::Value> items;
  items.reserve(table_fields.size());
  for (const JsonValue* field : table_fields) {
    // The index is the field's position in the JSON `fields`; a pointer to fields[3] picks
    // converted[3].
    const std::size_t index = static_cast<std::size_t>(field - fields.data());
    // An index beyond the converted list yields none, so the result always has exactly one item
    // per table field.
    items.push_back(index < converted.size() ? converted[index] : te::Value::none());
  }
  return te::Value::from_list(std::move(items));
}

}  // namespace mivora::page_features
