// The statements that bind the export dialogs' buttons, for the page's initEventListeners().

#include "generators/export_scripts.h"
#include "generators/text_builder.h"

namespace mivora {

namespace {

// An absent exportFeatures or filters member gives an empty list, which means false.
bool has_api_select_filter(const JsonValue& page) {
  return !api_select_fields(array_member(member_or_null(page, "exportFeatures"), "filters")).empty();
}

// The Metronic dialogs close through the data-bs-dismiss attributes in their markup, so only the
// two action buttons are bound here.
void emit_export_button_events(std::string& out, bool has_api_select) {
  // The toolbar's Export button opens the dialog; its own buttons close it.
  out += "    // Export button event\n    $('#btn-export').on('click', exportData);\n"
         "    $('#btn-export-submit').on('click', _submitExport);\n";
  // The export filter setup call is emitted only when some filter is a select backed by the API.
  if (has_api_select) out += "    _initExportFilters();\n";
}

}  // namespace

void generate_export_init_js(std::string& out, MarkupStyle style, const JsonValue& page) {
  const bool has_api_select = has_api_select_filter(page);
  // Metronic stops here.
  if (style == MarkupStyle::Metronic) return emit_export_button_events(out, has_api_select);
  // The basic overlays have no built-in dismissal. The close and cancel buttons, and a click on
  // the overlay itself (e.target === this), close them. The ids match the basic dialog markup.
  append_filled(out, R"JS(    // Export modal event bindings (basic style)
    $('#btn-export').on('click', exportData);
    $('#btn-export-submit').on('click', _submitExport);
    $('#btn-export-close, #btn-export-cancel').on('click', closeExportModal);
    $('#btn-export-complete-close').on('click', function() {
        $('#@page_id@-export-complete').removeClass('visible');
    });
    $('#@page_id@-export-modal').on('click', function(e) {
        if (e.target === this) closeExportModal();
    });
    $('#@page_id@-export-complete').on('click', function(e) {
        if (e.target === this) $(this).removeClass('visible');
    });
)JS",
                {{"page_id", text_member(page, "pageId")}});
  // This is the same conditional filter setup as in the Metronic branch.
  if (has_api_select) out += "    _initExportFilters();\n";
}

std::string generate_export_init_js(MarkupStyle style, const JsonValue& page) {
  std::string out;
  generate_export_init_js(out, style, page);
  return out;
}

}  // namespace mivora
