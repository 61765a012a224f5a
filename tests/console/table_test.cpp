/*
 * Tests table rendering with the file-table preset by comparing whole strings. Column widths come
 * from display columns, a double rule sits under the header, dashed rules sit between data rows,
 * and cells are never wrapped. A preset must hold exactly nineteen characters.
 */
#include "console/table.h"

#include <gtest/gtest.h>

namespace mivora::console {
namespace {

const TablePreset& preset() {
  // Parsed once into a function-local static; the dereference relies on the preset parsing, which
  // a later test asserts.
  static const TablePreset p = *TablePreset::parse(FILE_TABLE_PRESET);
  return p;
}

TEST(Table, HeaderOnly) {
  EXPECT_EQ(render_table(preset(), {"#", "File Path"}, {}),
            "┌───┬───────────┐\n"
            "│ # ┆ File Path │\n"
            "╞═══╪═══════════╡\n"
            "└───┴───────────┘");
}

TEST(Table, RowLinesOnlyBetweenRows) {
  // "index.html" is 10 columns, so the second column widens to 12, with one space of padding on
  // each side.
  EXPECT_EQ(render_table(preset(), {"#", "File Path"}, {{"1", "index.html"}, {"2", "js/app.js"}}),
            "┌───┬────────────┐\n"
            "│ # ┆ File Path  │\n"
            "╞═══╪════════════╡\n"
            "│ 1 ┆ index.html │\n"
            "├╌╌╌┼╌╌╌╌╌╌╌╌╌╌╌╌┤\n"
            "│ 2 ┆ js/app.js  │\n"
            "└───┴────────────┘");
}

TEST(Table, WideCharactersAndEscapesAreMeasuredByColumns) {
  EXPECT_EQ(render_table(preset(), {"Name", "Id"}, {{"日本", "\x1b[36mx\x1b[0m"}}),
            "┌──────┬────┐\n"
            "│ Name ┆ Id │\n"
            "╞══════╪════╡\n"
            "│ 日本 ┆ \x1b[36mx\x1b[0m  │\n"
            "└──────┴────┘");
}

TEST(Table, MultiLineCellAndShortRow) {
  // The two-line cell makes its row two lines tall, and the short row's missing cell is drawn
  // blank.
  EXPECT_EQ(render_table(preset(), {"A", "B"}, {{"one\ntwo", "x"}, {"z"}}),
            "┌─────┬───┐\n"
            "│ A   ┆ B │\n"
            "╞═════╪═══╡\n"
            "│ one ┆ x │\n"
            "│ two ┆   │\n"
            "├╌╌╌╌╌┼╌╌╌┤\n"
            "│ z   ┆   │\n"
            "└─────┴───┘");
}

TEST(Table, LongCellsAreNeverWrapped) {
  std::string long_path(300, 'p');
  std::string table = render_table(preset(), {"#"}, {{long_path}});
  EXPECT_NE(table.find("│ " + long_path + " │"), std::string::npos);
}

TEST(TablePreset, NeedsExactlyNineteenCharacters) {
  EXPECT_TRUE(TablePreset::parse(FILE_TABLE_PRESET).has_value());
  // Eighteen and twenty characters are refused, as is a byte that is not valid UTF-8.
  EXPECT_FALSE(TablePreset::parse("││──╞═╪╡┆╌┼├┤┬┴┌┐└").has_value());
  EXPECT_FALSE(TablePreset::parse("││──╞═╪╡┆╌┼├┤┬┴┌┐└┘x").has_value());
  EXPECT_FALSE(TablePreset::parse("\xff").has_value());
}

}  // namespace
}  // namespace mivora::console
