/*
 * Checks the table ordering helpers. table_order_key reads a field's "tableOrder" as an integer
 * key, or 99 when it is not one. sort_by_table_order orders fields by that key and keeps ties in
 * payload order. list_table_fields takes the fields whose "inTable" is exactly true, sorted by
 * key, or every element in payload order when none is marked. The names helper turns each result
 * into a list of names that can be compared directly.
 */
#include "generators/table_order.h"

#include <gtest/gtest.h>

#include "list_test_support.h"

namespace mivora {
namespace {

using testing_support::json;
using testing_support::json_list;

// Maps each element to its "name" string, or "?" when it has no string name (a non-object element
// included), so orderings compare as plain vectors.
std::vector<std::string> names(const std::vector<JsonValue>& fields) {
  std::vector<std::string> out;
  for (const JsonValue& f : fields) {
    const JsonValue* name = f.get("name");
    out.push_back(name && name->is_string() ? name->as_string() : "?");
  }
  return out;
}

TEST(TableOrderKey, TakesOnlyIntegerKinds) {
  struct Case {
    const char* field;
    std::int64_t key;
  };
  // Only a JSON integer that fits in int64 is used as the key. Everything else gives 99: a float
  // even with an integral value (2.0, 1e2), a string, a boolean, null, an array, a missing key and
  // a non-object. 9223372036854775807 is the largest int64 and is kept; 9223372036854775808 no
  // longer fits and falls back.
  const Case cases[] = {
      {R"({"tableOrder": 2.0})", 99},
      {R"({"tableOrder": 1e2})", 99},
      {R"({"tableOrder": "1"})", 99},
      {R"({"tableOrder": true})", 99},
      {R"({"tableOrder": null})", 99},
      {R"({"tableOrder": [1]})", 99},
      {R"({})", 99},
      {R"("not an object")", 99},
      {R"({"tableOrder": -5})", -5},
      {R"({"tableOrder": 0})", 0},
      {R"({"tableOrder": 98})", 98},
      {R"({"tableOrder": 9223372036854775807})", 9223372036854775807LL},
      {R"({"tableOrder": 9223372036854775808})", 99},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.field);
    EXPECT_EQ(table_order_key(json(c.field)), c.key);
  }
}

TEST(SortByTableOrder, SortsStablyWithDefaultNinetyNine) {
  std::vector<JsonValue> fields = json_list(R"([
    {"name": "float", "tableOrder": 2.0},
    {"name": "text", "tableOrder": "1"},
    {"name": "negative", "tableOrder": -5},
    {"name": "missing"},
    {"name": "explicit99", "tableOrder": 99},
    {"name": "ninety_eight", "tableOrder": 98},
    {"name": "hundred", "tableOrder": 100}
  ])");
  sort_by_table_order(fields);
  // The keys are -5 and 98, then 99 for float, text, missing and explicit99, then 100. The four
  // 99s keep their payload order, so a fallback key ties with an explicit 99 rather than sorting
  // after it.
  EXPECT_EQ(names(fields), (std::vector<std::string>{"negative", "ninety_eight", "float", "text", "missing",
                                                     "explicit99", "hundred"}));
}

TEST(SortByTableOrder, LongListsKeepTiesInPayloadOrder) {
  std::vector<JsonValue> fields;
  // Thirty fields: every third one gets key 1 and the rest default to 99. The result must be f0,
  // f3 … f27 and then the other twenty in their original order, so the sort stays stable on a
  // longer list too.
  for (int i = 0; i < 30; ++i) {
    JsonObject f{{"name", "f" + std::to_string(i)}};
    if (i % 3 == 0) f.set("tableOrder", 1);
    fields.push_back(std::move(f));
  }
  sort_by_table_order(fields);
  const std::vector<std::string> got = names(fields);
  std::vector<std::string> want;
  for (int i = 0; i < 30; i += 3) want.push_back("f" + std::to_string(i));
  for (int i = 0; i < 30; ++i)
    if (i % 3 != 0) want.push_back("f" + std::to_string(i));
  EXPECT_EQ(got, want);
}

TEST(ListTableFields, MarkedFieldsSortedElseAllFieldsInPayloadOrder) {
  const std::vector<JsonValue> marked = json_list(R"([
    {"name": "a", "inTable": true, "tableOrder": 3},
    {"name": "b", "inTable": "true", "tableOrder": 1},
    {"name": "c", "inTable": 1},
    {"name": "d", "inTable": true, "tableOrder": 1},
    {"name": "e", "inTable": true}
  ])");
  // Only a, d and e count as marked: the string "true" and the number 1 do not. Sorted, they come
  // out as d(1), a(3), e(99). in_table_fields makes the same choice but keeps payload order.
  EXPECT_EQ(names(list_table_fields(marked)), (std::vector<std::string>{"d", "a", "e"}));
  EXPECT_EQ(names(in_table_fields(marked)), (std::vector<std::string>{"a", "d", "e"}));

  const std::vector<JsonValue> none_marked = json_list(R"([
    {"name": "z", "tableOrder": 5},
    {"name": "y", "inTable": false, "tableOrder": 1},
    "odd",
    {"name": "x", "inTable": "true"}
  ])");
  // With nothing marked true, every element comes back unsorted, including an explicit false and
  // the non-object "odd" (shown as "?"). An empty input gives an empty result.
  EXPECT_EQ(names(list_table_fields(none_marked)), (std::vector<std::string>{"z", "y", "?", "x"}));
  EXPECT_TRUE(list_table_fields({}).empty());
}

}  // namespace
}  // namespace mivora
