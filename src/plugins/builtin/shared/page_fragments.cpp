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
#include "generators/list_gen_support.h"
#include "generators/select2_flatpickr.h"
#include "generators/text_case_numeric.h"

namespace mivora::page_features {

void add_form_fragments(JsonObject& ctx, const JsonValue& page, std::span<const JsonValue> table_fields,
                        std::string columns_js, const FormScriptNames& names) {
  const std::span<const JsonValue> fields = array_member(page, "fields");
  const JsonValue& features = member_or_null(page, "features");
  const bool horizontal = std::string(text_member(features, "fieldLayout")) == "horizontal";
  const bool reserve = has_idgen_reserve_field(fields);
  const char* checkbox_style = names.style == MarkupStyle::Metronic ? "metronic" : "basic";

  ctx.set("form_fields_html", generate_form_fields_html(names.style, page, horizontal));
  ctx.set("validation_js", generate_validation_js(fields));
  ctx.set("save_fields_js", generate_save_fields_js(fields, names.save_target));
  ctx.set("load_fields_js", generate_load_fields_js(fields, std::string(text_member(page, "primaryKey"))));
  ctx.set("default_values_js", generate_default_values_js(fields));
  ctx.set("idgen_defaults_js", generate_idgen_defaults_js(fields));
  ctx.set("idgen_reserve_state_js", reserve ? std::string(IDGEN_RESERVE_STATE_JS) : std::string());
  ctx.set("idgen_reserve_cancel_js", generate_idgen_reserve_cancel_js(fields));
  ctx.set("idgen_reserve_confirm_js",
          generate_idgen_reserve_confirm_js(fields, names.confirm_indent, names.edit_flag));
  ctx.set("idgen_reserve_helpers_js", reserve ? std::string(IDGEN_RESERVE_HELPERS_JS) : std::string());
  ctx.set("checkbox_handlers_js", generate_checkbox_handlers_js(fields, checkbox_style));
  ctx.set("checkbox_bindings_js", generate_checkbox_bindings_js(fields));
  ctx.set("column_mapping_js", format_column_mapping(names.style, table_fields));
  ctx.set("columns_js", std::move(columns_js));
  ctx.set("duplicate_fields_js", generate_duplicate_fields_js(fields));
  ctx.set("select2_init_js", generate_select2_init_js(fields));
  ctx.set("flatpickr_init_js", generate_flatpickr_init_js(fields));
  ctx.set("text_case_init_js", generate_text_case_init_js(fields));
  ctx.set("numeric_init_js", generate_numeric_init_js(fields));
}

DetailTexts detail_texts(MarkupStyle style, const JsonValue& page) {
  std::vector<std::string> sections;
  std::vector<std::string> scripts;
  std::vector<std::string> lookup_inits;
  for (const JsonValue& detail : array_member(page, "details")) {
    sections.push_back(generate_detail_section_html(style, detail));
    scripts.push_back(generate_detail_js(style, detail));
    std::string lookup_init = generate_detail_lookup_init_js(detail);
    if (!lookup_init.empty()) lookup_inits.push_back(std::move(lookup_init));
  }
  return {listgen::join(sections, "\n"), listgen::join(scripts, "\n"), listgen::join(lookup_inits, "\n")};
}

}  // namespace mivora::page_features
