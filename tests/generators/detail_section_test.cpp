/*
 * Tests generate_detail_section_html, which turns a parsed detail object into one HTML table
 * section in Basic or Metronic markup. A rich fixture is compared in full against golden files.
 * The other cases parse small JSON and check fragments: ids built from detailId, escaping of the
 * title, the icon fallback, one header cell per field, footer rows chosen by summary, and how two
 * sections join.
 */
#include "generators/detail_section.h"

#include <gtest/gtest.h>

#include "../support/text.h"
#include "detail_test_support.h"

namespace mivora {
namespace {

using detail_test::expect_golden;
using detail_test::fixture;
using detail_test::parse;
using test_support::contains;

// Both markups are rendered from the same fixture, so one change to the fixture moves both golden
// files.
TEST(DetailSectionHtml, RichSectionMatchesGoldenInBothMarkups) {
  const JsonValue detail = fixture("detail_rich.json");
  expect_golden("detail_rich_section_basic.html", generate_detail_section_html(MarkupStyle::Basic, detail));
  expect_golden("detail_rich_section_metronic.html", generate_detail_section_html(MarkupStyle::Metronic, detail));
}

// With no detailTitle the heading shows the raw detailId, while ids turn "order_items" into
// "order-items". The section starts with a newline and does not end with one.
TEST(DetailSectionHtml, MinimalBasicSectionHasIdsTitleAndNoFooter) {
  const std::string html = generate_detail_section_html(MarkupStyle::Basic, parse(R"({"detailId": "order_items"})"));
  EXPECT_EQ(html.front(), '\n');
  EXPECT_NE(html.back(), '\n');
  EXPECT_TRUE(contains(html, "<h3>order_items</h3>"));
  for (const char* id : {R"(id="btn-add-order-items")", R"(id="order-items-table")", R"(id="order-items-body")",
                         R"(id="order-items-empty")"}) {
    EXPECT_TRUE(contains(html, id)) << id;
  }
  EXPECT_FALSE(contains(html, "-footer"));
  // Basic markup carries no "ki-" icon classes, and without a summary it has no footer.
  EXPECT_FALSE(contains(html, "ki-"));
  // With no fields the header holds the number cell and the action cell only.
  EXPECT_TRUE(contains(html,
                       "<tr>\n"
                       "                                <th style=\"width:40px\">#</th>\n"
                       "                                <th style=\"width:50px\"></th>\n"
                       "                            </tr>"));
}

// The title is escaped in the heading and in both Metronic begin and end comments. The Metronic
// output ends exactly on the end comment.
TEST(DetailSectionHtml, TitleIsEscapedInHeadingAndBothComments) {
  const JsonValue detail = parse(R"({"detailId": "x", "detailTitle": "A<B & C"})");
  const std::string metronic = generate_detail_section_html(MarkupStyle::Metronic, detail);
  EXPECT_TRUE(contains(metronic, "<!--begin::Section: A&lt;B &amp; C-->"));
  EXPECT_TRUE(contains(metronic, "</i>A&lt;B &amp; C</h4>"));
  EXPECT_TRUE(metronic.ends_with("<!--end::Section: A&lt;B &amp; C-->"));
  EXPECT_TRUE(contains(generate_detail_section_html(MarkupStyle::Basic, detail), "<h3>A&lt;B &amp; C</h3>"));
}

// A non-string detailIcon such as 7 falls back to "package", the same as a missing one. The icon
// appears twice, in the heading (fs-4 me-2) and in a larger fs-3x use.
TEST(DetailSectionHtml, MetronicIconDefaultsToPackage) {
  struct Case {
    const char* detail;
    const char* icon_class;
  };
  const Case cases[] = {
      {R"({"detailId": "x"})", "ki-package"},
      {R"({"detailId": "x", "detailIcon": 7})", "ki-package"},
      {R"({"detailId": "x", "detailIcon": "truck"})", "ki-truck"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.detail);
    const std::string html = generate_detail_section_html(MarkupStyle::Metronic, parse(c.detail));
    EXPECT_TRUE(contains(html, std::string("ki-outline ") + c.icon_class + " fs-4 me-2"));
    EXPECT_TRUE(contains(html, std::string("ki-outline ") + c.icon_class + " fs-3x"));
  }
}

// A cell gets "text-end" when its type is exactly "number" ("Number" does not count), or when
// readonly is true together with a truthy calculated, even the number 1. calculated alone does
// not. Only a non-empty string width goes into the style attribute, escaped like the label. A
// field that is not an object gives an empty cell.
TEST(DetailSectionHtml, HeaderCellOfEachFieldKind) {
  struct Case {
    const char* field;
    const char* cell;
  };
  const Case cases[] = {
      {R"({"label": "Qty", "type": "number"})", R"(<th class="text-end">Qty</th>)"},
      {R"({"label": "Sum", "readonly": true, "calculated": 1})", R"(<th class="text-end">Sum</th>)"},
      {R"({"label": "Sum", "calculated": true})", "<th>Sum</th>"},
      {R"({"label": "Amount", "type": "Number"})", "<th>Amount</th>"},
      {R"({"type": "text"})", "<th></th>"},
      {R"({"label": "A", "width": ""})", "<th>A</th>"},
      {R"({"label": "A", "width": 120})", "<th>A</th>"},
      {R"({"label": "A&B", "width": "10\"%", "type": "number"})",
       R"(<th style="width:10&quot;%" class="text-end">A&amp;B</th>)"},
      {R"("not an object")", "<th></th>"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.field);
    const std::string html = generate_detail_section_html(
        MarkupStyle::Basic, parse(std::string(R"({"detailId": "x", "fields": [)") + c.field + "]}"));
    // Each header cell sits on its own line, indented by 32 spaces.
    EXPECT_TRUE(contains(html, std::string(32, ' ') + c.cell + "\n")) << html;
  }
}

// A footer appears only for summary true or a non-empty object; null, false and {} give none. Each
// row needs a truthy flag or a non-empty field name, so totalItems 0 and grandTotalField "" add
// nothing. Both markups must agree.
TEST(DetailSectionHtml, SummaryDecidesFooterAndRows) {
  struct Case {
    const char* summary;
    bool footer;
    bool items;
    bool qty;
    bool grand;
  };
  const Case cases[] = {
      {"null", false, false, false, false},
      {"{}", false, false, false, false},
      {"false", false, false, false, false},
      {"true", true, false, false, false},
      {R"({"totalItems": true, "grandTotalField": "total"})", true, true, false, true},
      {R"({"totalItems": 0, "totalQtyField": "qty", "grandTotalField": ""})", true, false, true, false},
  };
  for (MarkupStyle style : {MarkupStyle::Basic, MarkupStyle::Metronic}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(c.summary);
      const std::string html =
          generate_detail_section_html(style, parse(std::string(R"({"detailId": "d", "summary": )") + c.summary + "}"));
      EXPECT_EQ(contains(html, R"(id="d-footer")"), c.footer);
      EXPECT_EQ(contains(html, R"(id="d-summary-total-items")"), c.items);
      EXPECT_EQ(contains(html, R"(id="d-summary-total-qty")"), c.qty);
      EXPECT_EQ(contains(html, R"(id="d-summary-grand-total")"), c.grand);
    }
  }
}

// Basic puts all footer rows on one line, joined by " | ", each starting at 0.
TEST(DetailSectionHtml, BasicFooterJoinsRowsOnOneLine) {
  const std::string html = generate_detail_section_html(
      MarkupStyle::Basic, parse(R"({"detailId": "d", "summary": {"totalItems": true, "grandTotalField": "t"}})"));
  EXPECT_TRUE(
      contains(html,
               "\n                        <span>Total Items: <strong id=\"d-summary-total-items\">0</strong></span>"
               " | <span>Grand Total: <strong id=\"d-summary-grand-total\">0</strong></span>\n"));
}

// The empty line comes from the leading newline of the second section plus the joining "\n". The
// second section then opens with its separator rule.
TEST(DetailSectionHtml, TwoSectionsJoinWithAnEmptyLineBetween) {
  const std::string first = generate_detail_section_html(MarkupStyle::Basic, parse(R"({"detailId": "a"})"));
  const std::string second = generate_detail_section_html(MarkupStyle::Basic, parse(R"({"detailId": "b"})"));
  EXPECT_TRUE(contains(first + "\n" + second, "</div>\n\n                <hr class=\"detail-separator\">"));
}

}  // namespace
}  // namespace mivora
