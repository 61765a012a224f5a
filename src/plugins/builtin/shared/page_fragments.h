#pragma once

// The generated fragments every list page of the built-in plugins carries in its template
// context: the form body and its scripts, the list columns, and the master-detail sections.
// The plugins differ only in the markup and in the names their page scripts give to what the
// fragments refer to.

#include <span>
#include <string>
#include <string_view>

#include "generators/markup_style.h"
#include "json/json_value.h"

namespace mivora::page_features {

// What a plugin's page script calls the things the form fragments use.
struct FormScriptNames {
  MarkupStyle style;
  std::string_view save_target;  // the object the save script fills ("payload", "requestData")
  std::size_t confirm_indent;    // indent level of the identifier confirmation
  std::string_view edit_flag;    // the page script's edit-mode flag ("isEdit", "isEditMode")
};

// Sets, in this order: form_fields_html (horizontal when `features.fieldLayout` is exactly
// "horizontal"), validation_js, save_fields_js, load_fields_js, default_values_js,
// idgen_defaults_js, idgen_reserve_state_js, idgen_reserve_cancel_js,
// idgen_reserve_confirm_js, idgen_reserve_helpers_js, checkbox_handlers_js,
// checkbox_bindings_js, column_mapping_js (of `table_fields`), columns_js (as given),
// duplicate_fields_js, select2_init_js, flatpickr_init_js, text_case_init_js, numeric_init_js.
void add_form_fragments(JsonObject& context, const JsonValue& page, std::span<const JsonValue> table_fields,
                        std::string columns_js, const FormScriptNames& names);

// The fragments of a page's master-detail sections (`details`, each element whatever its
// kind): every section's markup and every section's script, joined by line feeds, and the
// start-up calls of their lookup loaders, joined likewise without the empty ones (the detail
// scripts only define those loaders; without the calls their selects never get options).
struct DetailTexts {
  std::string sections_html;
  std::string scripts_js;
  std::string lookup_init_js;
};
DetailTexts detail_texts(MarkupStyle style, const JsonValue& page);

}  // namespace mivora::page_features
