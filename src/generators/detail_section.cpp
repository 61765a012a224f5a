/*
 * Writes the HTML of one detail section in either the basic or the Metronic markup. Both follow
 * the same order: a head template filled with the escaped title, the kebab id and an icon, then a
 * header cell for each field, then a body template holding the empty tbody and the empty-state
 * note, then an optional summary footer, then a closing tail. summary_rows turns the summary's
 * members into three flags, and the footer writer for the chosen style emits one value element per
 * flag. Those values start at "0".
 */
#include "generators/detail_section.h"

#include <string_view>

#include "generators/detail_fields.h"
#include "generators/text_builder.h"

namespace mivora {

using namespace detail_section;

namespace {

// Section markup is nested from column 16; the header cells sit at a fixed 32 in both
// markups so that the page templates line up whatever wraps the table.
void add_header_cells(std::string& out, const JsonValue& detail) {
  // Thirty-two blanks.
  constexpr std::string_view indent = "                                ";
  out += indent;
  // This leading column is for the row number.
  out += "<th style=\"width:40px\">#</th>\n";
  for (const JsonValue& field : array_member(detail, "fields")) {
    out += indent;
    out += "<th";
    add_width_style(out, field);
    // A field is right-aligned if it is numeric, or if it is both readonly and calculated. For
    // example, a "text" field with readonly and calculated both true still gets text-end.
    const bool right_aligned = text_member(field, "type") == "number" ||
                               (truthy_member(field, "readonly") && truthy_member(field, "calculated"));
    if (right_aligned) out += " class=\"text-end\"";
    out += '>';
    append_html_escaped(out, text_member(field, "label"));
    out += "</th>\n";
  }
  out += indent;
  // This last header cell has no label.
  out += "<th style=\"width:50px\"></th>\n";
}

// The rows the summary asks for, in display order. A truthy summary that is not an
// object still gets a footer, only without rows.
struct SummaryRows {
  // Set when `totalItems` is truthy.
  bool total_items = false;
  // Set when `totalQtyField` is truthy, whatever text it holds.
  bool total_qty = false;
  // Set when `grandTotalField` is truthy, whatever text it holds.
  bool grand_total = false;
};

// The values are listed in the struct's field order: items, then quantity, then grand total.
SummaryRows summary_rows(const JsonValue& summary) {
  return {truthy_member(summary, "totalItems"), truthy_member(summary, "totalQtyField"),
          truthy_member(summary, "grandTotalField")};
}

// The basic footer puts every row on a single line as spans. For example, with items and grand
// total set, the output is "<span>Total Items: <strong
// id=\"k-summary-total-items\">0</strong></span> | <span>Grand Total: …</span>".
void add_basic_footer(std::string& out, std::string_view k, const SummaryRows& rows) {
  append_filled(out, R"HTML(
                    <div id="@k@-footer" class="detail-summary" style="display:none;">
                        )HTML",
                {{"k", k}});
  bool first = true;
  // `first` makes sure " | " appears only between spans, never before the first or after the last.
  auto add = [&](std::string_view label, std::string_view id_suffix) {
    if (!first) out += " | ";
    first = false;
    TextBuilder(out).add("<span>", label, "<strong id=\"", k, id_suffix, "\">0</strong></span>");
  };
  if (rows.total_items) add("Total Items: ", "-summary-total-items");
  if (rows.total_qty) add("Total Qty: ", "-summary-total-qty");
  if (rows.grand_total) add("Grand Total: ", "-summary-grand-total");
  // The closing div goes on its own line at twenty blanks. The footer ends without a line break.
  out += "\n                    </div>";
}

// Writes one label/value line at twenty-eight blanks. The value element's id is k followed by
// id_suffix.
void add_metronic_summary_row(std::string& out, std::string_view k, std::string_view label,
                              std::string_view id_suffix) {
  append_filled(out, R"HTML(                            <div class="d-flex justify-content-between mb-2">
                                <span class="fw-semibold text-gray-600">@label@</span>
                                <span class="fw-bold text-gray-800" id="@k@@suffix@">0</span>
                            </div>
)HTML",
                {{"label", label}, {"k", k}, {"suffix", id_suffix}});
}

void add_metronic_footer(std::string& out, std::string_view k, const SummaryRows& rows) {
  append_filled(out, R"HTML(
                <!--begin::Summary Footer-->
                <div id="@k@-footer" class="border-top pt-4 mt-4" style="display:none;">
                    <div class="d-flex justify-content-end">
                        <div class="w-300px">
)HTML",
                {{"k", k}});
  if (rows.total_items) add_metronic_summary_row(out, k, "Total Items:", "-summary-total-items");
  if (rows.total_qty) add_metronic_summary_row(out, k, "Total Qty:", "-summary-total-qty");
  // The grand total row comes last. It is set apart by a dashed separator and uses larger text
  // than the other rows.
  if (rows.grand_total) {
    append_filled(out, R"HTML(                            <div class="separator separator-dashed my-3"></div>
                            <div class="d-flex justify-content-between">
                                <span class="fw-bold text-gray-900 fs-5">Grand Total:</span>
                                <span class="fw-bolder text-primary fs-5" id="@k@-summary-grand-total">0</span>
                            </div>
)HTML",
                  {{"k", k}});
  }
  // Closes the three divs that the footer head opened. As with the section itself, no line break
  // follows.
  out += R"HTML(                        </div>
                    </div>
                </div>
                <!--end::Summary Footer-->)HTML";
}

// The section around its header cells and summary footer.
constexpr std::string_view BASIC_HEAD = R"HTML(
                <hr class="detail-separator">
                <div class="detail-section">
                    <div class="detail-header">
                        <h3>@title@</h3>
                        <button type="button" class="btn btn-primary btn-add-detail-item" id="btn-add-@k@">+ Add Item</button>
                    </div>
                    <table class="detail-table" id="@k@-table">
                        <thead>
                            <tr>
)HTML";
// Closes the header row that the head template left open. The head ends with a line break, so the
// 32-blank header cells each start on their own line.
constexpr std::string_view BASIC_BODY = R"HTML(                            </tr>
                        </thead>
                        <tbody id="@k@-body"></tbody>
                    </table>
                    <div id="@k@-empty" class="detail-empty">
                        <p>No items added yet. Click "Add Item" to begin.</p>
                    </div>)HTML";
// Closes the outer detail-section div that BASIC_HEAD opened.
constexpr std::string_view BASIC_TAIL = R"HTML(
                </div>)HTML";

// @icon@ is used twice: in the title heading here and again in METRONIC_BODY's empty-state icon.
constexpr std::string_view METRONIC_HEAD = R"HTML(
                <div class="separator separator-dashed mb-8"></div>
                <!--begin::Section: @title@-->
                <div class="mb-8">
                    <div class="d-flex align-items-center justify-content-between mb-5">
                        <h4 class="fw-bold text-gray-800 mb-0"><i class="ki-outline ki-@icon@ fs-4 me-2 text-gray-600"></i>@title@</h4>
                        <button type="button" class="btn btn-primary btn-add-detail-item" id="btn-add-@k@">
                            <i class="ki-outline ki-plus fs-4 me-1"></i>Add Item
                        </button>
                    </div>
                    <div class="table-responsive">
                        <table class="table table-row-bordered align-middle gy-4 gs-4" id="@k@-table">
                            <thead>
                                <tr class="text-start text-gray-500 fw-bold fs-7 text-uppercase gs-0">
)HTML";
constexpr std::string_view METRONIC_BODY = R"HTML(                                </tr>
                            </thead>
                            <tbody id="@k@-body"></tbody>
                        </table>
                        <!--begin::Empty State-->
                        <div id="@k@-empty" class="text-center py-10">
                            <i class="ki-outline ki-@icon@ fs-3x text-gray-400 mb-3 d-block"></i>
                            <p class="text-gray-500 fs-6 mb-0">No items added yet. Click "Add Item" to begin.</p>
                        </div>
                        <!--end::Empty State-->
                    </div>)HTML";
// Closes the mb-8 div and repeats the title in the end comment.
constexpr std::string_view METRONIC_TAIL = R"HTML(
                </div>
                <!--end::Section: @title@-->)HTML";

}  // namespace

void generate_detail_section_html(std::string& out, MarkupStyle style, const JsonValue& detail) {
  const SectionNames names = section_names(detail);
  // The title is escaped once and shared by every template. The kebab id goes into the slots
  // unescaped.
  const std::string title = html_escape(names.title);
  const bool metronic = style == MarkupStyle::Metronic;
  const std::string* own_icon = string_member(detail, "detailIcon");
  // "package" is used when string_member finds no `detailIcon` text. A given icon is escaped like
  // the title.
  const std::string icon = own_icon ? html_escape(*own_icon) : std::string("package");
  // The slots refer to the local `title` and `icon`. Both outlive every append_filled call below.
  const std::initializer_list<Slot> slots = {{"title", title}, {"k", names.kebab}, {"icon", icon}};

  // The head, cells, body, footer and tail must be written in this order, because each template
  // closes elements that the one before it opened.
  append_filled(out, metronic ? METRONIC_HEAD : BASIC_HEAD, slots);
  add_header_cells(out, detail);
  append_filled(out, metronic ? METRONIC_BODY : BASIC_BODY, slots);
  const JsonValue& summary = member_or_null(detail, "summary");
  // A falsy or absent summary produces no footer element at all, not a hidden empty one.
  if (is_truthy(summary)) {
    if (metronic) add_metronic_footer(out, names.kebab, summary_rows(summary));
    else add_basic_footer(out, names.kebab, summary_rows(summary));
  }
  append_filled(out, metronic ? METRONIC_TAIL : BASIC_TAIL, slots);
}

// Returns the text that the appending overload writes into a fresh string.
std::string generate_detail_section_html(MarkupStyle style, const JsonValue& detail) {
  std::string out;
  generate_detail_section_html(out, style, detail);
  return out;
}

}  // namespace mivora
