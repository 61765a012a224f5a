/*
 * Checks how generate_form_fields_html lays out a page. Without usable fieldRows it lists every
 * field in order, each followed by a newline, and Basic wraps the list in a form-section div.
 * Horizontal mode ignores rows. Otherwise each row becomes its own wrapper. Field markup comes
 * from generate_field_html or the hidden-input line, so only the layout around fields is pinned.
 */
#include "generators/form_layout.h"

#include <gtest/gtest.h>

#include "generators/form_group.h"

namespace mivora {
namespace {

using O = JsonObject;
using A = JsonArray;

// A hidden field renders as one predictable input line, which keeps the expected strings short.
JsonValue hidden(const char* name, const char* value) {
  return O{{"name", name}, {"editorMode", "hidden"}, {"defaultValue", value}};
}

// Takes the id already hyphenated, since the name a_b becomes the id a-b.
std::string hidden_line(const char* id, const char* value) {
  return std::string("<input type=\"hidden\" id=\"") + id + "\" value=\"" + value + "\" />";
}

TEST(FormLayout, ListLayoutWrappers) {
  const JsonValue empty_page = O{{"fields", A{}}};
  EXPECT_EQ(generate_form_fields_html(MarkupStyle::Metronic, empty_page, false), "\n");
  EXPECT_EQ(generate_form_fields_html(MarkupStyle::Basic, empty_page, false),
            "<div class=\"form-section\">\n\n</div>\n");
  // A value that is not an object is laid out like a page with no fields.
  EXPECT_EQ(generate_form_fields_html(MarkupStyle::Metronic, JsonValue("not a page"), false), "\n");

  const JsonValue page = O{{"fields", A{hidden("a_b", "1"), hidden("c", "2")}}};
  EXPECT_EQ(generate_form_fields_html(MarkupStyle::Metronic, page, false),
            hidden_line("a-b", "1") + "\n" + hidden_line("c", "2") + "\n");
  EXPECT_EQ(generate_form_fields_html(MarkupStyle::Basic, page, false),
            "<div class=\"form-section\">\n" + hidden_line("a-b", "1") + "\n" + hidden_line("c", "2") + "\n</div>\n");
}

TEST(FormLayout, HorizontalIgnoresFieldRows) {
  const JsonValue text = O{{"name", "t"}, {"label", "T"}};
  const JsonValue page = O{{"fields", A{text, hidden("h", "x")}}, {"fieldRows", A{A{"h"}}}};
  // With horizontal set, the row naming h is ignored and the text field gets the horizontal flag.
  EXPECT_EQ(generate_form_fields_html(MarkupStyle::Metronic, page, true),
            generate_field_html(MarkupStyle::Metronic, text, true) + "\n" + hidden_line("h", "x") + "\n");
}

TEST(FormLayout, EmptyOrIllTypedRowsFallBackToList) {
  // An empty fieldRows, a string, or an object in place of an array all fall back to the plain
  // list.
  for (const JsonValue& rows : {JsonValue(A{}), JsonValue("rows"), JsonValue(O{{"fields", A{"h"}}})}) {
    const JsonValue page = O{{"fields", A{hidden("h", "x")}}, {"fieldRows", rows}};
    EXPECT_EQ(generate_form_fields_html(MarkupStyle::Metronic, page, false), hidden_line("h", "x") + "\n");
  }
}

TEST(FormLayout, RowsYieldingNoNamesGiveNothing) {
  // No row here yields a name, so both styles return an empty string, without even the newline an
  // empty list gives.
  const JsonValue page =
      O{{"fields", A{hidden("h", "x")}}, {"fieldRows", A{A{}, O{{"other", 1}}, O{{"fields", "h"}}, 3, nullptr, "h"}}};
  EXPECT_EQ(generate_form_fields_html(MarkupStyle::Basic, page, false), "");
  EXPECT_EQ(generate_form_fields_html(MarkupStyle::Metronic, page, false), "");
}

TEST(FormLayout, BasicGridCountsEveryName) {
  const JsonValue text = O{{"name", "title"}, {"label", "Title"}};
  // Both code fields render as the later one, new, and the non-object entry and the unlisted field
  // never appear. Columns follow the row: title plus missing gives 2 with only title shown, code
  // with an object naming title and 9 gives 3, and code twice gives 2.
  const JsonValue page = O{
      {"fields", A{text, hidden("code", "old"), hidden("code", "new"), "not a field", hidden("unlisted", "u")}},
      {"fieldRows", A{O{{"fields", A{"title", "missing", O{{"name", "code"}}}}}, A{"code", O{{"name", "title"}}, 9},
                      A{"code", "code"}}},
  };
  const std::string title = generate_field_html(MarkupStyle::Basic, text, false);
  EXPECT_EQ(generate_form_fields_html(MarkupStyle::Basic, page, false),
            "<div class=\"form-grid\" style=\"grid-template-columns: repeat(2, 1fr);\">\n" + title + "\n</div>\n" +
                "<div class=\"form-grid\" style=\"grid-template-columns: repeat(3, 1fr);\">\n" +
                hidden_line("code", "new") + "\n" + title + "\n</div>\n" +
                "<div class=\"form-grid\" style=\"grid-template-columns: repeat(2, 1fr);\">\n" +
                hidden_line("code", "new") + "\n" + hidden_line("code", "new") + "\n</div>\n");
}

TEST(FormLayout, MetronicGridWrapsVisibleFieldsInColumns) {
  const JsonValue text = O{{"name", "title"}, {"label", "Title"}};
  // A row whose names match no field still emits an empty row div. A visible field gets a col div,
  // and a hidden one sits bare in the row.
  const JsonValue page = O{
      {"fields", A{text, hidden("code", "c")}},
      {"fieldRows", A{A{"title", "code"}, A{"nothing", "here"}}},
  };
  EXPECT_EQ(generate_form_fields_html(MarkupStyle::Metronic, page, false),
            "<div class=\"row\">\n<div class=\"col\">" + generate_field_html(MarkupStyle::Metronic, text, false) +
                "</div>\n" + hidden_line("code", "c") + "\n</div>\n<div class=\"row\">\n</div>\n");
}

}  // namespace
}  // namespace mivora
