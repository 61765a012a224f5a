/*
 * Checks format_column_mapping, which turns a detail's field list into a script constant: a null
 * for the row-number column, one quoted column name per field, and a closing null for the actions
 * column. The basic style adds a comment with each index and label, while the metronic style
 * writes the bare values. The last test runs both styles through Node to show they parse.
 */
#include "generators/column_mapping.h"

#include <gtest/gtest.h>

#include "list_test_support.h"

namespace mivora {
namespace {

using testing_support::json_list;

TEST(ColumnMapping, BasicBlockWithComments) {
  // tableField wins over name, and a missing label falls back to the name. The \r\n in a label
  // becomes two spaces, so it cannot end the comment. The non-object entry 42 still takes a slot,
  // with an empty name and label.
  const std::vector<JsonValue> fields = json_list(R"([
    {"name": "code", "label": "Code"},
    {"name": "customer_id", "tableField": "customer_name", "label": "Customer\r\nName"},
    {"name": "note"},
    42
  ])");
  EXPECT_EQ(format_column_mapping(MarkupStyle::Basic, fields),
            "const COLUMN_MAPPING = [\n"
            "    null,               // 0: # (row number, not orderable)\n"
            "    'code',    // 1: Code\n"
            "    'customer_name',    // 2: Customer  Name\n"
            "    'note',    // 3: note\n"
            "    '',    // 4: \n"
            "    null                // Actions (not orderable)\n"
            "];");
}

TEST(ColumnMapping, MetronicBlockHasNoComments) {
  const std::vector<JsonValue> fields = json_list(R"([{"name": "code", "label": "Code"}, {"name": "name"}])");
  EXPECT_EQ(format_column_mapping(MarkupStyle::Metronic, fields),
            "const COLUMN_MAPPING = [\n    null,\n    'code',\n    'name',\n    null\n];");
}

TEST(ColumnMapping, NoFieldsGivesOnlyTheTwoNullEntries) {
  EXPECT_EQ(format_column_mapping(MarkupStyle::Basic, {}),
            "const COLUMN_MAPPING = [\n"
            "    null,               // 0: # (row number, not orderable)\n"
            "    null                // Actions (not orderable)\n"
            "];");
  EXPECT_EQ(format_column_mapping(MarkupStyle::Metronic, {}), "const COLUMN_MAPPING = [\n    null,\n    null\n];");
}

TEST(ColumnMapping, BothStylesAreValidScript) {
  SKIP_WITHOUT_NODE();
  const std::vector<JsonValue> fields = json_list(R"([{"name": "a", "label": "A\nB"}, {"name": "b"}])");
  for (MarkupStyle style : {MarkupStyle::Basic, MarkupStyle::Metronic}) {
    const std::string script =
        format_column_mapping(style, fields) + "\nif (COLUMN_MAPPING.length !== 4) throw new Error('length');\n";
    EXPECT_TRUE(testing_support::passes_node_check(script));
    EXPECT_EQ(testing_support::run_node(script).exit_code, 0);
  }
}

}  // namespace
}  // namespace mivora
