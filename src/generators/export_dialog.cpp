/*
 * Writes the page's two export dialogs, in either Metronic or basic markup: a filter form with
 * Cancel and Export buttons, and an "export complete" dialog with a download link. Each configured
 * filter becomes a text input, a static select or an API-backed select, depending on filter_kind.
 * Element ids come from append_piece, and export_filter_element_id exposes the same rule so other
 * code can find those elements. Nothing is written unless the page has a truthy exportFeatures.
 */
#include "generators/export_dialog.h"

#include <span>

#include "generators/text_builder.h"

namespace mivora {

namespace {

enum class FilterKind { Text, StaticSelect, ApiSelect };

// Any `type` other than "select" gives a text input. A select whose dataSource type is "api" is
// API-backed. Every other select is static.
FilterKind filter_kind(const JsonValue& filter) {
  if (!text_member_is(filter, "type", "select")) return FilterKind::Text;
  return text_member_is(member_or_null(filter, "dataSource"), "type", "api") ? FilterKind::ApiSelect
                                                                             : FilterKind::StaticSelect;
}

// A static select starts at "All" (no condition), so exporting without choosing exports
// every row rather than those of the first option.
void add_static_options(TextBuilder& b, std::size_t indent, const JsonValue& filter) {
  b.line(indent, "<option value=\"\">All</option>");
  // Each option's value and text are HTML-escaped.
  for (const JsonValue& option : array_member(filter, "options"))
    b.line(indent, "<option value=\"", html(text_member(option, "value")), "\">", html(text_member(option, "text")),
           "</option>");
}

struct FilterId {
  std::string_view name;
};
// Writes "export-filter-" followed by the filter name in kebab form. For example, "cost_center"
// becomes "export-filter-cost-center".
void append_piece(std::string& out, FilterId id) {
  out += "export-filter-";
  append_snake_to_kebab(out, id.name);
}

void add_metronic_filter(TextBuilder& b, const JsonValue& filter) {
  const HtmlText label = html(text_member(filter, "label"));
  const FilterId id{text_member(filter, "name")};
  const FilterKind kind = filter_kind(filter);
  // The kind note appears only in the begin comment, not in the end comment.
  const char* kind_note = kind == FilterKind::Text           ? "(text)"
                          : kind == FilterKind::StaticSelect ? "(select)"
                                                             : "(select api)";
  b.line(16, "<!--begin::Filter: ", label, " ", kind_note, "-->");
  b.line(16, "<div class=\"mb-5\">");
  b.line(20, "<label class=\"form-label fw-semibold\">", label, "</label>");
  if (kind == FilterKind::Text) {
    // The continuation lines at 27 and 28 blanks put the attributes under the opening tag's first
    // attribute.
    b.line(20, "<input type=\"text\" id=\"", id, "\"");
    b.line(27, "class=\"form-control form-control-solid\"");
    b.line(27, "placeholder=\"Ketik untuk filter...\" />");
  } else if (kind == FilterKind::StaticSelect) {
    b.line(20, "<select id=\"", id, "\" class=\"form-select form-select-solid\"");
    b.line(28, "data-control=\"select2\" data-hide-search=\"true\">");
    add_static_options(b, 24, filter);
    b.line(20, "</select>");
  } else {
    b.line(20, "<select id=\"", id, "\" class=\"form-select form-select-solid\"");
    b.line(28, "data-control=\"select2\"");
    b.line(28, "data-placeholder=\"-- Select --\"");
    b.line(28, "data-allow-clear=\"true\">");
    // The select starts with just an empty option, so Select2's placeholder shows and the
    // selection can be cleared.
    b.line(24, "<option value=\"\"></option>");
    b.line(20, "</select>");
  }
  b.line(16, "</div>");
  b.line(16, "<!--end::Filter: ", label, "-->");
}

// Writes the form dialog with its ids built from page_id, then the complete dialog. The filters
// are placed between the body's opening and closing blocks.
void add_metronic_dialogs(TextBuilder& b, std::string_view page_id, std::span<const JsonValue> filters) {
  const Slot slots[] = {{"page_id", page_id}};
  b.block(R"HTML(    <!--begin::Export Modal-->
    <div class="modal fade" id="kt_@page_id@_export_modal" tabindex="-1" aria-hidden="true">
        <div class="modal-dialog modal-dialog-centered mw-500px">
            <div class="modal-content">
                <div class="modal-header">
                    <h3 class="modal-title fw-bold">Export Data</h3>
                    <div class="btn btn-icon btn-sm btn-active-light-primary ms-2"
                         data-bs-dismiss="modal">
                        <i class="ki-outline ki-cross fs-1"></i>
                    </div>
                </div>
                <div class="modal-body">)HTML",
          slots);
  // Filters are written in configuration order, one block each.
  for (const JsonValue& filter : filters) add_metronic_filter(b, filter);
  b.block(R"HTML(                </div>
                <div class="modal-footer">
                    <button type="button" class="btn btn-light" data-bs-dismiss="modal">
                        Cancel
                    </button>
                    <button type="button" class="btn btn-primary" id="btn-export-submit">
                        <i class="ki-outline ki-file-down fs-2 me-1"></i>
                        Export
                    </button>
                </div>
            </div>
        </div>
    </div>
    <!--end::Export Modal-->

    <!--begin::Export Complete Modal-->
    <div class="modal fade" id="kt_@page_id@_export_complete" tabindex="-1" aria-hidden="true">
        <div class="modal-dialog modal-dialog-centered" style="max-width: 400px;">
            <div class="modal-content" style="border-radius: 16px; box-shadow: 0 10px 40px rgba(0,0,0,0.1);">
                <button type="button" class="btn btn-sm btn-icon btn-active-light-primary position-absolute"
                        style="top: 15px; right: 15px; z-index: 10;" data-bs-dismiss="modal">
                    <i class="ki-outline ki-cross fs-1"></i>
                </button>
                <div class="modal-body py-15 px-10 text-center">
                    <div class="mb-8">
                        <svg width="80" height="80" viewBox="0 0 80 80" fill="none" xmlns="http://www.w3.org/2000/svg">
                            <circle cx="40" cy="40" r="38" stroke="#50CD89" stroke-width="4" fill="none"/>
                            <path d="M25 40L35 50L55 30" stroke="#50CD89" stroke-width="5" stroke-linecap="round" stroke-linejoin="round" fill="none"/>
                        </svg>
                    </div>
                    <h2 class="fw-bold text-gray-900 mb-4">Export Selesai!</h2>
                    <p class="text-gray-500 fs-5 mb-10" id="export-download-info">File siap untuk di-download</p>
                    <a href="#" id="export-download-link" class="btn btn-success btn-lg px-10">
                        <i class="ki-outline ki-file-down fs-2 me-2"></i>
                        Download Excel
                    </a>
                </div>
            </div>
        </div>
    </div>
    <!--end::Export Complete Modal-->
)HTML",
          slots);
}

// The label's `for` attribute and the control's id use the same FilterId, which links them.
void add_basic_filter(TextBuilder& b, const JsonValue& filter) {
  const FilterId id{text_member(filter, "name")};
  b.line(20, "<div style=\"margin-bottom:var(--spacing-4);\">");
  b.line(24, "<label class=\"filter-label\" for=\"", id, "\" style=\"display:block; margin-bottom:var(--spacing-2);\">",
         html(text_member(filter, "label")), "</label>");
  switch (filter_kind(filter)) {
    case FilterKind::Text:
      b.line(24, "<input type=\"text\" id=\"", id,
             "\" class=\"filter-select\" placeholder=\"Ketik untuk filter...\" style=\"width:100%;\" />");
      break;
    case FilterKind::StaticSelect:
      b.line(24, "<select id=\"", id, "\" class=\"filter-select\" style=\"width:100%;\">");
      add_static_options(b, 28, filter);
      b.line(24, "</select>");
      break;
    case FilterKind::ApiSelect:
      b.line(24, "<select id=\"", id,
             "\" class=\"filter-select\" style=\"width:100%;\" data-placeholder=\"-- Select --\">");
      b.line(28, "<option value=\"\"></option>");
      b.line(24, "</select>");
      break;
  }
  b.line(20, "</div>");
}

// Its ids (the page_id-based overlays and the close, cancel and complete-close buttons) match the
// ones bound by the basic branch of generate_export_init_js.
void add_basic_dialogs(TextBuilder& b, std::string_view page_id, std::span<const JsonValue> filters) {
  const Slot slots[] = {{"page_id", page_id}};
  b.block(R"HTML(    <!-- Export Data Modal -->
    <div id="@page_id@-export-modal" class="confirm-overlay">
        <div class="export-modal">
            <div class="export-modal-header">
                <h3>Export Data</h3>
                <button type="button" class="panel-close" id="btn-export-close">
                    <i class="icon icon-x icon-lg"></i>
                </button>
            </div>
            <div class="export-modal-body">
                <div class="export-modal-section">)HTML",
          slots);
  // With no filters, the dialog shows a note instead of a Filter heading.
  if (filters.empty()) {
    b.line(20, "<p style=\"color:var(--color-gray-600);\">Seluruh data akan di-export tanpa filter tambahan.</p>");
  } else {
    b.line(20, "<div class=\"export-modal-section-title\">Filter</div>");
    for (const JsonValue& filter : filters) add_basic_filter(b, filter);
  }
  b.block(R"HTML(                </div>
            </div>
            <div class="export-modal-footer">
                <button type="button" class="btn btn-secondary" id="btn-export-cancel">
                    <i class="icon icon-x"></i>
                    Cancel
                </button>
                <button type="button" class="btn btn-primary" id="btn-export-submit">
                    <i class="icon icon-download"></i>
                    Export
                </button>
            </div>
        </div>
    </div>
    <!-- End Export Data Modal -->

    <!-- Export Complete Modal -->
    <div id="@page_id@-export-complete" class="confirm-overlay">
        <div class="export-modal" style="max-width:400px;">
            <div class="export-modal-header">
                <h3>Export Complete</h3>
                <button type="button" class="panel-close" id="btn-export-complete-close">
                    <i class="icon icon-x icon-lg"></i>
                </button>
            </div>
            <div class="export-modal-body" style="text-align:center;">
                <div style="margin-bottom:var(--spacing-6);">
                    <svg width="72" height="72" viewBox="0 0 80 80" fill="none" xmlns="http://www.w3.org/2000/svg">
                        <circle cx="40" cy="40" r="38" stroke="#22c55e" stroke-width="4" fill="none"/>
                        <path d="M25 40L35 50L55 30" stroke="#22c55e" stroke-width="5" stroke-linecap="round" stroke-linejoin="round" fill="none"/>
                    </svg>
                </div>
                <p id="export-download-info" style="color:var(--color-gray-600); margin-bottom:var(--spacing-5);">File siap untuk di-download</p>
                <a href="#" id="export-download-link" class="btn btn-success">
                    <i class="icon icon-download"></i>
                    Download
                </a>
            </div>
        </div>
    </div>
    <!-- End Export Complete Modal -->)HTML",
          slots);
}

}  // namespace

// Builds its result with the same append_piece call as the markup, so looked-up ids always match
// the rendered ones.
std::string export_filter_element_id(std::string_view name) {
  std::string id;
  append_piece(id, FilterId{name});
  return id;
}

void generate_export_modal_html(std::string& out, MarkupStyle style, const JsonValue& page) {
  const JsonValue* features = member(page, "exportFeatures");
  // No markup at all is written when exportFeatures is absent or falsy.
  if (!features || !is_truthy(*features)) return;
  TextBuilder b(out);
  const std::string_view page_id = text_member(page, "pageId");
  // A missing `filters` member gives an empty span, which leads to the no-filter note in basic
  // markup and no filter blocks in Metronic markup.
  const std::span<const JsonValue> filters = array_member(*features, "filters");
  if (style == MarkupStyle::Metronic) add_metronic_dialogs(b, page_id, filters);
  else add_basic_dialogs(b, page_id, filters);
}

// Returns the text that the appending overload writes into a fresh string.
std::string generate_export_modal_html(MarkupStyle style, const JsonValue& page) {
  std::string out;
  generate_export_modal_html(out, style, page);
  return out;
}

}  // namespace mivora
