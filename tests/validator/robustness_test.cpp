// The validator reads payloads that can hold anything anywhere. Replacing every single
// value of a realistic payload by every kind of value must never crash it, and every run
// must keep the result's invariants.

#include "../support/files.h"
#include "validator/checks.h"
#include "validator_test_support.h"

namespace mivora::testing {
namespace {

JsonValue load_example() { return parse(test_support::read_file(std::string(MD_SOURCE_DIR) + "/examples/app.json")); }

// Every value in the tree, by pointer, in document order (the root excluded).
void collect(JsonValue& v, std::vector<JsonValue*>& out) {
  if (auto* a = v.get_array())
    for (auto& e : *a) {
      out.push_back(&e);
      collect(e, out);
    }
  if (auto* o = v.get_object())
    for (auto& [key, e] : *o) {
      out.push_back(&e);
      collect(e, out);
    }
}

TEST(Robustness, EveryValueReplacedByEveryKind) {
  const JsonValue example = load_example();
  ASSERT_TRUE(validate_payload(example, ValidationScope::App).is_valid);

  const std::vector<JsonValue> replacements = {
      JsonValue(),
      JsonValue(true),
      JsonValue(false),
      JsonValue(0),
      JsonValue::make_signed(-7),
      JsonValue(2.5),
      JsonValue(""),
      JsonValue(" "),
      JsonValue("a:b/c"),
      JsonValue(JsonArray{}),
      JsonValue(JsonArray{JsonValue(5)}),
      JsonValue(JsonObject{}),
      JsonValue(JsonObject{{"x", JsonValue(JsonArray{JsonValue()})}}),
  };

  std::vector<JsonValue*> nodes;
  JsonValue counted = example;
  collect(counted, nodes);
  const std::size_t node_count = nodes.size();
  ASSERT_GT(node_count, 200u);

  std::size_t runs = 0;
  for (std::size_t i = 0; i < node_count; ++i) {
    for (const JsonValue& r : replacements) {
      // A fresh copy each time: replacing a value frees everything below it.
      JsonValue work = example;
      nodes.clear();
      collect(work, nodes);
      *nodes[i] = r;
      for (ValidationScope scope : {ValidationScope::App, ValidationScope::Form}) {
        ValidationResult result = validate_payload(work, scope, "customers");
        ASSERT_EQ(result.is_valid, result.errors.empty());
        for (const auto& m : result.errors) ASSERT_FALSE(m.empty());
        ++runs;
      }
    }
  }
  EXPECT_GT(runs, 5000u);
}

TEST(Robustness, ChecksAcceptAnyKindOfPage) {
  // The page checks are also called one by one; none may assume an object.
  for (const char* text : {"null", "5", "\"s\"", "[]", "[1,{}]", "{}"}) {
    SCOPED_TRACE(text);
    const JsonValue page = parse(text);
    EXPECT_TRUE(validate_crud_fields(page).errors.empty());
    EXPECT_TRUE(validate_field_rows(page).empty());
    EXPECT_TRUE(validate_details(page, "p").empty());
    EXPECT_TRUE(validate_workflow_actions(page, "p").errors.empty());
    EXPECT_TRUE(validate_field_states(page, "p").empty());
    EXPECT_TRUE(validate_display_field(page, "p").empty());
    WidgetIdRegister ids;
    EXPECT_EQ(validate_widget(page, "w", {}, ids).errors.size(), page.is_object() ? 4u : 1u);
  }
}

}  // namespace
}  // namespace mivora::testing
