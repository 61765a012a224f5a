#include "generators/export_scripts.h"
#include "generators/list_gen_support.h"

namespace mivora {

namespace {

std::span<const JsonValue> export_filter_list(const JsonValue& page) {
  const JsonValue* features = page.get("exportFeatures");
  if (!features) return {};
  return listgen::list_member(*features, "filters");
}

}  // namespace

std::string emit_export_button_events(bool has_api_select) {
  std::string out =
      "    // Export button event\n"
      "    $('#btn-export-submit').on('click', _submitExport);\n";
  if (has_api_select) out += "    _initExportFilters();\n";
  return out;
}

std::string generate_export_init_js(MarkupStyle style, const JsonValue& page) {
  const bool has_api_select = !api_select_fields(export_filter_list(page)).empty();
  if (style == MarkupStyle::Metronic) return emit_export_button_events(has_api_select);

  const std::string page_id = listgen::text_or(page, "pageId", "");
  std::string out =
      "    // Export modal event bindings (basic style)\n"
      "    $('#btn-export').on('click', exportData);\n"
      "    $('#btn-export-submit').on('click', _submitExport);\n"
      "    $('#btn-export-close, #btn-export-cancel').on('click', closeExportModal);\n"
      "    $('#btn-export-complete-close').on('click', function() {\n"
      "        $('#" + page_id + "-export-complete').removeClass('visible');\n"
      "    });\n"
      "    $('#" + page_id + "-export-modal').on('click', function(e) {\n"
      "        if (e.target === this) closeExportModal();\n"
      "    });\n"
      "    $('#" + page_id + "-export-complete').on('click', function(e) {\n"
      "        if (e.target === this) $(this).removeClass('visible');\n"
      "    });\n";
  if (has_api_select) out += "    _initExportFilters();\n";
  return out;
}

}  // namespace mivora
