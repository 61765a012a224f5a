// The text builder every generator writes through: line breaks between lines only, blanks
// for the indent (none on an empty line), appending after what the caller's buffer holds,
// nested writers, constant blocks with slots, and payload texts only through escapers.

#include "generators/text_builder.h"

#include <gtest/gtest.h>

namespace mivora {
namespace {

TEST(TextBuilder, JoinsLinesWithoutATrailingBreak) {
  std::string none;
  EXPECT_TRUE(TextBuilder(none, 4).empty());
  EXPECT_EQ(none, "");

  std::string one_blank;
  TextBuilder blank(one_blank);
  blank.blank();
  EXPECT_FALSE(blank.empty());
  EXPECT_EQ(one_blank, "");

  std::string tail_only;
  TextBuilder tail(tail_only);
  tail.add(">");
  EXPECT_FALSE(tail.empty());
  EXPECT_EQ(tail_only, ">");

  // The base indent and each line's own; an empty text still gets its indent, a blank line none.
  std::string control;
  TextBuilder b(control, 2);
  b.line(0, "<input").line(7, R"(id=")", "a", '"').add(">");
  b.blank().blank();
  b.block("raw\n  block");
  b.line(2, "").add(" />");
  EXPECT_EQ(control, "  <input\n         id=\"a\">\n\n\nraw\n  block\n     />");
}

TEST(TextBuilder, AppendsAfterWhatTheBufferHolds) {
  std::string out = "kept|";
  TextBuilder b(out);
  b.line(0, "one").line(4, "two");
  EXPECT_EQ(out, "kept|one\n    two");
}

TEST(TextBuilder, NestedWriterTakesTheNextLine) {
  std::string out;
  TextBuilder outer(out);
  outer.line(0, "<div>");
  TextBuilder inner(outer.next_line(), 4);
  inner.line(0, "<span>").line(4, "x").line(0, "</span>");
  outer.line(0, "</div>");
  EXPECT_EQ(out, "<div>\n    <span>\n        x\n    </span>\n</div>");

  // A nested writer that writes nothing leaves an empty line, as an empty fragment would.
  std::string empty;
  TextBuilder around(empty);
  around.line(0, "a");
  around.next_line();
  around.line(0, "b");
  EXPECT_EQ(empty, "a\n\nb");
}

TEST(TextBuilder, NumbersAndCharacters) {
  std::string out;
  TextBuilder(out).add(std::int64_t{-12}, ' ', std::size_t{7}, ' ', 0);
  EXPECT_EQ(out, "-12 7 0");
}

TEST(AppendFilled, SlotsAreFilledAndOtherAtSignsKept) {
  struct Case {
    std::string_view text;
    std::string_view expected;
  };
  const Case cases[] = {
      {"function render@P@Table() { return @c@Items; }",
       "function renderOrderItemsTable() { return orderItemsItems; }"},
      {"@P@@c@", "OrderItemsorderItems"},
      {"mail@example.com @x@ @P", "mail@example.com @x@ @P"},
      {"@", "@"},
      {"", ""},
      {"no slots", "no slots"},
  };
  for (const Case& c : cases) {
    std::string out;
    append_filled(out, c.text, {{"P", "OrderItems"}, {"c", "orderItems"}});
    EXPECT_EQ(out, c.expected) << c.text;
  }
  // A value is put in as it is, never searched for slots again.
  std::string out;
  append_filled(out, "@a@-@b@", {{"a", "@b@"}, {"b", "B"}});
  EXPECT_EQ(out, "@b@-B");
}

TEST(TextBuilderPieces, PayloadTextsGoThroughTheirEscapers) {
  struct Case {
    std::string built;
    std::string_view expected;
  };
  auto text = [](auto&&... pieces) {
    std::string out;
    TextBuilder(out).add(pieces...);
    return out;
  };
  const JsonValue quote_text = "it's <b>";
  const JsonValue number = 2.5;
  const JsonValue object = JsonObject{{"a", "</script>"}};
  const Case cases[] = {
      {text(html("a & \"b\" <c> 'd'")), "a &amp; &quot;b&quot; &lt;c&gt; &#x27;d&#x27;"},
      {text(js_text("it's \\ \"q\"\n</x>")), "it\\'s \\\\ \"q\"\\n<\\/x>"},
      {text(js_text("it's \"q\"", '"')), "it's \\\"q\\\""},
      {text(js_quoted("it's")), "'it\\'s'"},
      {text(js_html("it's <b>\\")), "it&#x27;s &lt;b&gt;\\\\"},
      {text(js_comment("a */ b\nc")), "a * / b c"},
      {text(attribute(number), " ", attribute(quote_text), " ", attribute(json_null())), "2.5 it&#x27;s &lt;b&gt; "},
      {text(js_display(JsonValue(true)), " ", js_display(quote_text)), "True it\\'s <b>"},
      {text(js_literal(object)), "{\"a\": \"<\\/script>\"}"},
      {text(member_access("order_id"), member_access("order-date")), ".order_id['order-date']"},
      {text(kebab("a_b"), ' ', pascal("a_b"), ' ', camel("a_b")), "a-b AB aB"},
  };
  for (const Case& c : cases) EXPECT_EQ(c.built, c.expected);
}

}  // namespace
}  // namespace mivora
