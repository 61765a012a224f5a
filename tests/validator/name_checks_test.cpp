// Names of a CRUD page that the generated pages build identifiers and element ids from.

#include "validator_test_support.h"

namespace mivora::testing {
namespace {

std::string refused(const std::string& path, const std::string& name) {
  return path + " '" + name + "' of page 'p' must be letters, digits and underscores, with a letter before any digit";
}

// A valid page p whose members are replaced or added by `members` (JSON members without braces).
ValidationResult page(const std::string& members) {
  return validate_pages_json(R"([{"pageId":"p","primaryKey":"id",
      "fields":[{"name":"title","label":"T","type":"text"},{"name":"amount","label":"A","type":"number"}],)" +
                             members + "}]");
}

TEST(NameChecks, EveryMemberThatBecomesAnIdentifierIsChecked) {
  const std::vector<MessageCase> cases = {
      {"identifier names pass", R"("tableField":"x")", {}, {}},
      {"primary key", R"("primaryKey":"order-id")", {refused("primaryKey", "order-id")}, {}},
      {"field name and tableField",
       R"("fields":[{"name":"ok","label":"O","type":"text"},
                    {"name":"it's","label":"I","type":"text","tableField":"order date"}])",
       {refused("fields[1].name", "it's"), refused("fields[1].tableField", "order date")},
       {}},
      {"data filter names, whether or not the filters are on",
       R"("features":{"dataFilters":[{"name":"kind"},{"name":"1st"},{"name":"_1x"}]})",
       {refused("features.dataFilters[1].name", "1st"), refused("features.dataFilters[2].name", "_1x")},
       {}},
      {"detail id and detail field names",
       R"("details":[{"detailId":"order-items","primaryKey":"line-id",
                      "fields":[{"name":"qty","label":"Q","type":"number"},{"name":"a b","label":"A","type":"text"}]}])",
       {refused("details[0].detailId", "order-items"), refused("details[0].fields[1].name", "a b")},
       {}},
      // Empty, missing and non-text names are reported by the checks that require them or
      // ask for texts.
      {"empty and non-text names are left to the other checks",
       R"("primaryKey":"","fields":[{"name":"","label":"E","type":"text"},{"name":7,"label":"S","type":"text"}],
          "features":{"dataFilters":[{"name":""},{"name":null},"x"]})",
       {"[p] Field does not have a 'name' property", "[p] fields[1].name must be a string, got int",
        "[p] features.dataFilters[1].name must be a string, got NoneType"},
       {}},
  };
  for (const auto& c : cases) expect_messages(page(c.input), c);
}

TEST(NameChecks, MarkupInANameIsRefusedWithThePageAndPath) {
  const ValidationResult r =
      page(R"("fields":[{"name":"x\"><img src=x onerror=alert(1)>","label":"X","type":"text"}])");
  ASSERT_EQ(r.errors.size(), 1u);
  EXPECT_EQ(r.errors[0], refused("fields[0].name", "x\"><img src=x onerror=alert(1)>"));
}

}  // namespace
}  // namespace mivora::testing
