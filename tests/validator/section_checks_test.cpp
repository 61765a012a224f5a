// fieldRows, details, workflowActions and fieldStates of a CRUD page labelled p.

#include "validator_test_support.h"

namespace mivora::testing {
namespace {

// A page p with the given members (JSON members without braces).
ValidationResult page(const std::string& members) { return validate_pages_json(R"([{"pageId":"p",)" + members + "}]"); }

// Four defined text fields. Rows that reference only three of them leave address for the
// unreferenced warning.
const std::string FOUR_FIELDS =
    R"("fields":[{"name":"name","label":"N","type":"text"},{"name":"email","label":"E","type":"text"},
                 {"name":"phone","label":"P","type":"text"},{"name":"address","label":"A","type":"text"}])";

// Rows may be arrays of names or objects holding a fields list. An entry may be a name or an
// object with name, and an empty name is skipped. Defined fields missing from every row are
// warned, except those with editorMode 'hidden'. Unknown names are listed once each in byte order:
// B (0x42), _ (0x5F), a (0x61), b (0x62).
TEST(FieldRowsChecks, MessageTable) {
  const std::string unreferenced_address =
      "[p] The following fields are defined in 'fields' but are not referenced in 'fieldRows' and will not be "
      "rendered in the form: address. Add them to 'fieldRows' to make them visible, or set editorMode:'hidden' if "
      "they are intentionally excluded from the form.";
  // Only the exact text 'horizontal' turns the rows off, with its own warning in place of the
  // others. A fieldRows that is a string, an object or an empty array gives no message at all. A
  // non-empty array whose entries are all unusable references nothing, so every defined field is
  // reported.
  const std::vector<MessageCase> cases = {
      {"rows of both shapes",
       FOUR_FIELDS + R"(,"fieldRows":[["name",{"name":"email"}],{"fields":["phone",""]}])",
       {},
       {unreferenced_address}},
      {"hidden fields need no row",
       R"("fields":[{"name":"name","label":"N","type":"text"},{"name":"address","label":"A","type":"text","editorMode":"hidden","defaultValue":"x"}],
          "fieldRows":[["name"]])",
       {},
       {}},
      {"undefined names once each, sorted",
       R"("fieldRows":[["zeta","alpha","zeta"]])",
       {},
       {"[p] fieldRows references fields that are not defined in 'fields': alpha, zeta"}},
      {"byte order, not letter order",
       R"("fieldRows":[["b","B","_","a"]])",
       {},
       {"[p] fieldRows references fields that are not defined in 'fields': B, _, a, b"}},
      {"horizontal layout ignores the rows",
       FOUR_FIELDS + R"(,"features":{"fieldLayout":"horizontal"},"fieldRows":["x"])",
       {},
       {"[p] fieldRows is defined but will be ignored because features.fieldLayout is set to 'horizontal'"}},
      {"Horizontal (capital) is not matched",
       FOUR_FIELDS + R"(,"features":{"fieldLayout":"Horizontal"},"fieldRows":[["name","email","phone","address"]])",
       {},
       {}},
      {"string rows", FOUR_FIELDS + R"(,"fieldRows":"name")", {}, {}},
      {"empty object rows", FOUR_FIELDS + R"(,"fieldRows":{})", {}, {}},
      {"empty array rows", FOUR_FIELDS + R"(,"fieldRows":[])", {}, {}},
      {"unusable rows reference nothing",
       R"("fields":[{"name":"a","label":"A","type":"text"}],"fieldRows":[5,"a",{"x":1}])",
       {},
       {"[p] The following fields are defined in 'fields' but are not referenced in 'fieldRows' and will not be "
        "rendered in the form: a. Add them to 'fieldRows' to make them visible, or set editorMode:'hidden' if they are "
        "intentionally excluded from the form."}},
  };
  // Each case runs through a full payload with one page p, so expectations carry the page label.
  for (const auto& c : cases) expect_messages(page(c.input), c);
}

// A detail is labelled by its detailId text. Null becomes None, a non-object detail becomes
// detail[index], and any other value is written as its JSON text. A non-string detailId adds its
// own error, addressed by index, after that detail's required-member errors.
TEST(DetailChecks, MessageTable) {
  // The three required-member errors, in the order a detail lacking all of them gives them.
  auto three = [](const std::string& prefix) {
    return Messages{prefix + " detailId must be provided", prefix + " primaryKey must be provided",
                    prefix + " fields must be provided and cannot be empty"};
  };
  // An object for fields counts as empty. In detail fields, an unknown type is named without the
  // list of valid types. A non-object field misses name, then label and type under the name '?'.
  // The field with a numeric type is reported only for its missing label.
  const std::vector<MessageCase> cases = {
      {"null detailId is named None", R"("details":[{"detailId":null}])", three("[p].details[None]"), {}},
      {"string detail at position 1",
       R"("details":[{"detailId":"d","primaryKey":"id","fields":[{"name":"x","label":"X","type":"text"}]},"s"])",
       three("[p].details[detail[1]]"),
       {}},
      {"numeric detailId is named by its JSON text",
       R"("details":[{"detailId":5,"primaryKey":"id","fields":[]}])",
       {"[p].details[5] fields must be provided and cannot be empty",
        "[p] details[0].detailId must be a string, got int"},
       {}},
      {"array detailId",
       R"("details":[{"detailId":[1,"a"],"primaryKey":"id","fields":{}}])",
       {"[p].details[[1,\"a\"]] fields must be provided and cannot be empty",
        "[p] details[0].detailId must be a string, got list"},
       {}},
      {"field type money: no list of valid types",
       R"("details":[{"detailId":"items","primaryKey":"id","fields":[{"name":"qty","label":"Q","type":"money"},5,{"name":"n","type":3}]}])",
       {"[p].details[items] field 'qty' has an invalid type: 'money'",
        "[p].details[items] field does not have a 'name' property",
        "[p].details[items] field '?' does not have a 'label' property",
        "[p].details[items] field '?' does not have a 'type' property",
        "[p].details[items] field 'n' does not have a 'label' property"},
       {}},
      {"empty details array", R"("details":[])", {}, {}},
  };
  for (const auto& c : cases) expect_messages(page(c.input), c);
}

// Detail lookups take their address from dataSource.url alone; without one they would be
// sent to the bare API base.
TEST(DetailLookupChecks, MessageTable) {
  // Shared middle of the warning: the field label comes before it and an optional suggestion
  // after.
  const std::string bare =
      " has a dataSource of type 'api' without a 'url': a detail lookup takes its address only from "
      "dataSource.url, so this one would be sent to the bare API base (API_BASE_URL + '/')";
  // A detail "lines" holding the given field (JSON members without braces) beside a plain one.
  auto detail = [](const std::string& field_members) {
    // Puts the tested field second, after a plain number field qty that gives no warning, so every
    // expected warning names product_id.
    return R"("details":[{"detailId":"lines","primaryKey":"id","fields":[{"name":"qty","label":"Q","type":"number"},)"
           R"({"name":"product_id","label":"P",)" +
           field_members + "}]}]";
  };
  // The suggestion '<resource>/lookup' is added only when resource is a text; for example,
  // products gives 'products/lookup'. An empty url counts as none, and so does a non-text url,
  // while a non-text resource drops the suggestion. lookupMode does not change the check. Only a
  // select field whose dataSource type is exactly 'api' inside a detail is warned; page fields are
  // not.
  const std::vector<MessageCase> cases = {
      {"resource without url: the lookup address is suggested",
       detail(R"("type":"select","dataSource":{"type":"api","resource":"products","select":["product_id","name"]})"),
       {},
       {"[p].details[lines] field 'product_id'" + bare + ". Set url to 'products/lookup'"}},
      {"url given",
       detail(R"("type":"select","dataSource":{"type":"api","url":"products/lookup","resource":"products"})"),
       {},
       {}},
      {"neither url nor resource: no suggestion",
       detail(R"("type":"select","dataSource":{"type":"api"})"),
       {},
       {"[p].details[lines] field 'product_id'" + bare}},
      {"a dynamic lookup reads the same url",
       detail(R"("type":"select","dataSource":{"type":"api","lookupMode":"dynamic","resource":"products"})"),
       {},
       {"[p].details[lines] field 'product_id'" + bare + ". Set url to 'products/lookup'"}},
      {"an empty url",
       detail(R"("type":"select","dataSource":{"type":"api","url":"","resource":"products"})"),
       {},
       {"[p].details[lines] field 'product_id'" + bare + ". Set url to 'products/lookup'"}},
      {"a url that is not a text",
       detail(R"("type":"select","dataSource":{"type":"api","url":5,"resource":7})"),
       {},
       {"[p].details[lines] field 'product_id'" + bare}},
      // No lookup request is made for these, so there is nothing to warn about.
      {"static options", detail(R"("type":"select","dataSource":{"type":"static","resource":"products"})"), {}, {}},
      {"type API in capitals", detail(R"("type":"select","dataSource":{"type":"API","resource":"products"})"), {}, {}},
      {"not a select", detail(R"("type":"text","dataSource":{"type":"api","resource":"products"})"), {}, {}},
      {"page fields are addressed by resource",
       R"("fields":[{"name":"c","label":"C","type":"select","dataSource":{"type":"api","resource":"customers"}}])",
       {},
       {}},
  };
  for (const auto& c : cases) expect_messages(page(c.input), c);
}

// wf supplies workflow.statusField, so most cases test the actions alone.
TEST(WorkflowActionChecks, MessageTable) {
  const std::string wf = R"("workflow":{"statusField":"status"},)";
  // An api with only a payload passes, while a text api has no endpoint. Without statusField, one
  // page-level error comes before the per-action errors, but an empty action list needs none. Each
  // repeat of an actionId is reported at its own index, and the first use is not reported. A
  // non-object action misses all three required members. In confirm.summary, only 'ghost' is
  // reported: the empty field and the plain text entry pass.
  const std::vector<MessageCase> cases = {
      {"payload alone is enough",
       wf + R"("workflowActions":[{"actionId":"a","label":"A","api":{"payload":{"s":1}}}])",
       {},
       {}},
      {"api as a text",
       wf + R"("workflowActions":[{"actionId":"a","label":"A","api":"x"}])",
       {"[p].workflowActions[0] api.endpoint must be provided"},
       {}},
      {"no workflow: the statusField message comes first",
       R"("workflowActions":[{"actionId":"a","label":"A","api":"x"}])",
       {"[p] workflow.statusField must be provided when workflowActions is defined",
        "[p].workflowActions[0] api.endpoint must be provided"},
       {}},
      {"empty actions need no workflow", R"("workflowActions":[])", {}, {}},
      {"duplicates are reported each time after the first",
       wf + R"("workflowActions":[{"actionId":"approve","label":"A","api":{"endpoint":"/x"}},
                {"actionId":"approve","label":"A","api":{"endpoint":"/x"}},
                {"actionId":"approve","label":"A","api":{"endpoint":"/x"}}])",
       {"[p].workflowActions[1] actionId 'approve' is duplicated",
        "[p].workflowActions[2] actionId 'approve' is duplicated"},
       {}},
      {"an action that is not an object",
       wf + R"("workflowActions":[7])",
       {"[p].workflowActions[0] actionId must be provided", "[p].workflowActions[0] label must be provided",
        "[p].workflowActions[0] api must be provided"},
       {}},
      {"confirm.summary references",
       R"("fields":[{"name":"total","label":"T","type":"number"}],)" + wf +
           R"("workflowActions":[{"actionId":"a","label":"A","api":{"endpoint":"/x"},
               "confirm":{"summary":[{"field":"total"},{"field":"ghost"},{"field":""},"total"]}}])",
       {},
       {"[p].workflowActions[0] confirm.summary references field 'ghost' which is not found in 'fields'"}},
  };
  for (const auto& c : cases) expect_messages(page(c.input), c);
}

// A state other than 'readonly' or 'hidden' is refused, yet an empty state passes. A when of 1
// counts as provided, and a non-object entry reports only its missing when, not its state.
TEST(FieldStateChecks, MessageTable) {
  const std::vector<MessageCase> cases = {
      {"no when, bad state",
       R"("fieldStates":[{"field":"x","state":"disabled"}])",
       {"[p].fieldStates[0] when must be provided",
        "[p].fieldStates[0] state is invalid: 'disabled'. Use 'readonly' or 'hidden'"},
       {}},
      {"empty state", R"("fieldStates":[{"when":{"status":"x"},"state":""}])", {}, {}},
      {"non-object entry",
       R"("fieldStates":[{"when":1,"state":"hidden"},"x"])",
       {"[p].fieldStates[1] when must be provided"},
       {}},
  };
  for (const auto& c : cases) expect_messages(page(c.input), c);
}

// Filter names must match the pattern over the whole text, so a trailing line break fails. This
// tail, unlike the pageId one, has no path separator note. Filters that are not a list are not
// checked.
TEST(ExportFilterChecks, NamesMustBeIdentifiers) {
  const std::string pattern_note =
      " is invalid. Must match pattern ^[a-zA-Z0-9_-]+$ (letters, digits, hyphen, underscore only)";
  const std::vector<MessageCase> cases = {
      {"identifier names pass",
       R"("exportFeatures":{"filters":[{"name":"status"},{"name":"created-at"},{"name":"a_1"}]})",
       {},
       {}},
      {"blank, dot and quote are refused",
       R"("exportFeatures":{"filters":[{"name":"first name"},{"name":"a.b"},{"name":"x'y"},{"name":"ok"}]})",
       {"[p].exportFeatures.filters[0] name 'first name'" + pattern_note,
        "[p].exportFeatures.filters[1] name 'a.b'" + pattern_note,
        "[p].exportFeatures.filters[2] name 'x'y'" + pattern_note},
       {}},
      {"a trailing line break is refused",
       R"("exportFeatures":{"filters":[{"name":"a\n"}]})",
       {"[p].exportFeatures.filters[0] name 'a\n'" + pattern_note},
       {}},
      {"filters that are not a list are left alone", R"("exportFeatures":{"filters":{"name":"a b"}})", {}, {}},
  };
  for (const auto& c : cases) expect_messages(page(c.input), c);
}

// One page breaks a rule of each section to show the order of its messages. Errors: pageGroup
// first although written last, then details, the workflow statusField, then fieldStates. Warnings:
// field warnings, displayField, the fieldRows pair with unreferenced before undefined, the detail
// lookup, then confirm.summary.
TEST(CrudPageChecks, OrderOfOnePagesContributions) {
  // Detail d has its detailId, so only primaryKey and fields are missing. Detail e is complete and
  // only warns, with resource r giving the suggestion 'r/lookup'.
  ValidationResult r = page(
      R"("fields":[{"name":"a","label":"A","type":"select","inTable":true}],"displayField":"zz",
         "fieldRows":[["ghost"]],"details":[{"detailId":"d"},{"detailId":"e","primaryKey":"id","fields":[
           {"name":"f","label":"F","type":"select","dataSource":{"type":"api","resource":"r"}}]}],
         "workflowActions":[{"actionId":"x","label":"X","api":{"endpoint":"/e"},"confirm":{"summary":[{"field":"nope"}]}}],
         "fieldStates":[{"state":"hidden"}],"pageGroup":[1])");
  EXPECT_EQ(r.errors, (Messages{
                          "[p] pageGroup[0] must be a string, got int",
                          "[p].details[d] primaryKey must be provided",
                          "[p].details[d] fields must be provided and cannot be empty",
                          "[p] workflow.statusField must be provided when workflowActions is defined",
                          "[p].fieldStates[0] when must be provided",
                      }));
  EXPECT_EQ(
      r.warnings,
      (Messages{
          "[p] Field 'a' has inTable:true but no tableOrder is defined",
          "[p] Field 'a' is of type 'select' but has no dataSource",
          "[p] displayField 'zz' is not found in the 'fields' definition",
          "[p] The following fields are defined in 'fields' but are not referenced in 'fieldRows' and will not be "
          "rendered in the form: a. Add them to 'fieldRows' to make them visible, or set editorMode:'hidden' if "
          "they are intentionally excluded from the form.",
          "[p] fieldRows references fields that are not defined in 'fields': ghost",
          "[p].details[e] field 'f' has a dataSource of type 'api' without a 'url': a detail lookup takes its "
          "address only from dataSource.url, so this one would be sent to the bare API base (API_BASE_URL + "
          "'/'). Set url to 'r/lookup'",
          "[p].workflowActions[0] confirm.summary references field 'nope' which is not found in 'fields'",
      }));
}

}  // namespace
}  // namespace mivora::testing
