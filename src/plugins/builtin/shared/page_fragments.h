#pragma once

// The generated fragments every list page of the built-in plugins carries in its template
// context: the form body and its scripts, the list columns, and the master-detail sections.
// The plugins differ only in the markup and in the names their page scripts give to what the
// fragments refer to. Each fragment is written into the run's text buffer and set as a
// template string (PageContext::set_text).

#include <functional>
#include <span>
#include <string>
#include <string_view>

#include "generators/markup_style.h"
#include "json/json_value.h"
#include "plugins/builtin/shared/page_context.h"
#include "template/engine/value.h"

namespace mivora::page_features {

// What a plugin's page script calls the things the form fragments use.
struct FormScriptNames {
  MarkupStyle style;
  std::string_view save_target;  // the object the save script fills ("payload", "requestData")
  std::size_t confirm_indent;    // indent level of the identifier confirmation
  std::string_view edit_flag;    // the page script's edit-mode flag ("isEdit", "isEditMode")
  // The element id of the modal dialog the form is in, where the form's Select2 lists must
  // open; "" when the form is not in a modal dialog.
  std::string_view dialog_id;
};

// Writes a page's list columns (the plugin's own column generator).
using ColumnsWriter = std::function<void(std::string& out)>;

// Sets, in this order: form_fields_html (horizontal when `features.fieldLayout` is exactly
// "horizontal"), validation_js, save_fields_js, load_fields_js, default_values_js,
// idgen_defaults_js, idgen_reserve_state_js, idgen_reserve_cancel_js,
// idgen_reserve_confirm_js, idgen_reserve_helpers_js, checkbox_handlers_js,
// checkbox_bindings_js, column_mapping_js (of `table_fields`), columns_js (by
// `write_columns`), duplicate_fields_js, select2_init_js, flatpickr_init_js,
// text_case_init_js, numeric_init_js.
void add_form_fragments(PageContext& ctx, const JsonValue& page, std::span<const JsonValue* const> table_fields,
                        const ColumnsWriter& write_columns, const FormScriptNames& names);

// Sets the fragments of a page's master-detail sections (`details`, each element whatever its
// kind): detail_sections_html (every section's markup) and detail_js (every section's
// script), joined by line feeds, and detail_lookup_init_js, the start-up calls of their
// lookup loaders, joined likewise without the empty ones (the detail scripts only define
// those loaders; without the calls their selects never get options), then has_grand_total,
// whether some section writes the page's grand total (the footer shows one only then).
void add_detail_fragments(PageContext& ctx, MarkupStyle style, const JsonValue& page);

// The table fields as template values: the elements of the converted page's `fields` that
// `table_fields` point at (they point into the page's JSON `fields`), in their order. The
// fields are shared with the converted page, never copied.
template_engine::Value table_fields_value(const template_engine::Value& page_value, std::span<const JsonValue> fields,
                                          std::span<const JsonValue* const> table_fields);

}  // namespace mivora::page_features
