#include "generators/detail_section.h"

#include <string_view>

#include "generators/detail_fields.h"
#include "generators/escaping.h"

namespace mivora {

using namespace detail_section;

namespace {

// Section markup is nested from this column; the header cells sit at a fixed 32 in both
// markups so that the page templates line up whatever wraps the table.
std::string pad(int spaces) { return std::string(static_cast<std::size_t>(spaces), ' '); }

std::string header_cells(const JsonValue& detail) {
  const std::string indent = pad(32);
  std::string out = indent + "<th style=\"width:40px\">#</th>\n";
  for (const JsonValue& field : array_of(detail, "fields")) {
    out += indent + "<th" + width_style_attr(field);
    bool right_aligned = text_of(field, "type") == "number" ||
                         (truthy(field, "readonly") && truthy(field, "calculated"));
    if (right_aligned) out += " class=\"text-end\"";
    out += ">" + html_escape(text_of(field, "label")) + "</th>\n";
  }
  out += indent + "<th style=\"width:50px\"></th>\n";
  return out;
}

// The rows the summary asks for, in display order. A truthy summary that is not an
// object still gets a footer, only without rows.
struct SummaryRows {
  bool total_items = false;
  bool total_qty = false;
  bool grand_total = false;
};

SummaryRows summary_rows(const JsonValue& summary) {
  SummaryRows rows;
  if (!summary.is_object()) return rows;
  rows.total_items = truthy(summary, "totalItems");
  rows.total_qty = truthy(summary, "totalQtyField");
  rows.grand_total = truthy(summary, "grandTotalField");
  return rows;
}

std::string basic_footer(const std::string& k, const SummaryRows& rows) {
  std::string joined;
  auto add = [&](std::string_view label, std::string_view id_suffix) {
    if (!joined.empty()) joined += " | ";
    joined += "<span>" + std::string(label) + "<strong id=\"" + k + std::string(id_suffix) +
              "\">0</strong></span>";
  };
  if (rows.total_items) add("Total Items: ", "-summary-total-items");
  if (rows.total_qty) add("Total Qty: ", "-summary-total-qty");
  if (rows.grand_total) add("Grand Total: ", "-summary-grand-total");
  return "\n" + pad(20) + "<div id=\"" + k + "-footer\" class=\"detail-summary\" style=\"display:none;\">\n" +
         pad(24) + joined + "\n" + pad(20) + "</div>";
}

std::string metronic_summary_row(const std::string& k, std::string_view label, std::string_view id_suffix) {
  return pad(28) + "<div class=\"d-flex justify-content-between mb-2\">\n" + pad(32) +
         "<span class=\"fw-semibold text-gray-600\">" + std::string(label) + "</span>\n" + pad(32) +
         "<span class=\"fw-bold text-gray-800\" id=\"" + k + std::string(id_suffix) + "\">0</span>\n" +
         pad(28) + "</div>\n";
}

std::string metronic_footer(const std::string& k, const SummaryRows& rows) {
  std::string body;
  if (rows.total_items) body += metronic_summary_row(k, "Total Items:", "-summary-total-items");
  if (rows.total_qty) body += metronic_summary_row(k, "Total Qty:", "-summary-total-qty");
  if (rows.grand_total) {
    body += pad(28) + "<div class=\"separator separator-dashed my-3\"></div>\n";
    body += pad(28) + "<div class=\"d-flex justify-content-between\">\n" + pad(32) +
            "<span class=\"fw-bold text-gray-900 fs-5\">Grand Total:</span>\n" + pad(32) +
            "<span class=\"fw-bolder text-primary fs-5\" id=\"" + k + "-summary-grand-total\">0</span>\n" +
            pad(28) + "</div>\n";
  }
  return "\n" + pad(16) + "<!--begin::Summary Footer-->\n" + pad(16) + "<div id=\"" + k +
         "-footer\" class=\"border-top pt-4 mt-4\" style=\"display:none;\">\n" + pad(20) +
         "<div class=\"d-flex justify-content-end\">\n" + pad(24) + "<div class=\"w-300px\">\n" + body +
         pad(24) + "</div>\n" + pad(20) + "</div>\n" + pad(16) + "</div>\n" + pad(16) +
         "<!--end::Summary Footer-->";
}

constexpr std::string_view kEmptyNote = "No items added yet. Click \"Add Item\" to begin.";

std::string basic_section(const std::string& title, const std::string& k, const std::string& cells,
                          const std::string& footer) {
  std::string out = "\n";
  out += pad(16) + "<hr class=\"detail-separator\">\n";
  out += pad(16) + "<div class=\"detail-section\">\n";
  out += pad(20) + "<div class=\"detail-header\">\n";
  out += pad(24) + "<h3>" + title + "</h3>\n";
  out += pad(24) + "<button type=\"button\" class=\"btn btn-primary btn-add-detail-item\" id=\"btn-add-" + k +
         "\">+ Add Item</button>\n";
  out += pad(20) + "</div>\n";
  out += pad(20) + "<table class=\"detail-table\" id=\"" + k + "-table\">\n";
  out += pad(24) + "<thead>\n";
  out += pad(28) + "<tr>\n" + cells + pad(28) + "</tr>\n";
  out += pad(24) + "</thead>\n";
  out += pad(24) + "<tbody id=\"" + k + "-body\"></tbody>\n";
  out += pad(20) + "</table>\n";
  out += pad(20) + "<div id=\"" + k + "-empty\" class=\"detail-empty\">\n";
  out += pad(24) + "<p>" + std::string(kEmptyNote) + "</p>\n";
  out += pad(20) + "</div>" + footer + "\n";
  out += pad(16) + "</div>";
  return out;
}

std::string metronic_section(const std::string& title, const std::string& icon, const std::string& k,
                             const std::string& cells, const std::string& footer) {
  std::string out = "\n";
  out += pad(16) + "<div class=\"separator separator-dashed mb-8\"></div>\n";
  out += pad(16) + "<!--begin::Section: " + title + "-->\n";
  out += pad(16) + "<div class=\"mb-8\">\n";
  out += pad(20) + "<div class=\"d-flex align-items-center justify-content-between mb-5\">\n";
  out += pad(24) + "<h4 class=\"fw-bold text-gray-800 mb-0\"><i class=\"ki-outline ki-" + icon +
         " fs-4 me-2 text-gray-600\"></i>" + title + "</h4>\n";
  out += pad(24) + "<button type=\"button\" class=\"btn btn-primary btn-add-detail-item\" id=\"btn-add-" + k +
         "\">\n";
  out += pad(28) + "<i class=\"ki-outline ki-plus fs-4 me-1\"></i>Add Item\n";
  out += pad(24) + "</button>\n";
  out += pad(20) + "</div>\n";
  out += pad(20) + "<div class=\"table-responsive\">\n";
  out += pad(24) + "<table class=\"table table-row-bordered align-middle gy-4 gs-4\" id=\"" + k + "-table\">\n";
  out += pad(28) + "<thead>\n";
  out += pad(32) + "<tr class=\"text-start text-gray-500 fw-bold fs-7 text-uppercase gs-0\">\n" + cells +
         pad(32) + "</tr>\n";
  out += pad(28) + "</thead>\n";
  out += pad(28) + "<tbody id=\"" + k + "-body\"></tbody>\n";
  out += pad(24) + "</table>\n";
  out += pad(24) + "<!--begin::Empty State-->\n";
  out += pad(24) + "<div id=\"" + k + "-empty\" class=\"text-center py-10\">\n";
  out += pad(28) + "<i class=\"ki-outline ki-" + icon + " fs-3x text-gray-400 mb-3 d-block\"></i>\n";
  out += pad(28) + "<p class=\"text-gray-500 fs-6 mb-0\">" + std::string(kEmptyNote) + "</p>\n";
  out += pad(24) + "</div>\n";
  out += pad(24) + "<!--end::Empty State-->\n";
  out += pad(20) + "</div>" + footer + "\n";
  out += pad(16) + "</div>\n";
  out += pad(16) + "<!--end::Section: " + title + "-->";
  return out;
}

}  // namespace

std::string generate_detail_section_html(MarkupStyle style, const JsonValue& detail) {
  const SectionNames names = section_names(detail);
  const std::string title = html_escape(names.title);
  const std::string cells = header_cells(detail);

  const JsonValue& summary = member_of(detail, "summary");
  std::string footer;
  if (is_truthy(summary)) {
    SummaryRows rows = summary_rows(summary);
    footer = style == MarkupStyle::Metronic ? metronic_footer(names.kebab, rows) : basic_footer(names.kebab, rows);
  }

  if (style == MarkupStyle::Metronic) {
    const JsonValue* icon = detail.get("detailIcon");
    return metronic_section(title, icon && icon->is_string() ? html_escape(icon->as_string()) : "package", names.kebab,
                            cells, footer);
  }
  return basic_section(title, names.kebab, cells, footer);
}

}  // namespace mivora
