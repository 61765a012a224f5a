// Members that the pages loop over, look into or read as texts, of another kind: one error
// each, naming the page, the member's path and the kind found. Absent members keep their
// fallbacks, and null stays fine where the pages read it as nothing.

#include <gtest/gtest.h>

#include <string>

#include "validator_test_support.h"

namespace mivora::testing {
namespace {

// One valid text field, so any message can come only from the member under test.
const std::string FIELDS = R"("fields":[{"name":"code","label":"Code","type":"text"}])";

// A page "p" with the given members after its fields ("" for none).
ValidationResult crud_page(const std::string& members) {
  // The members follow the fields after a comma. An empty string leaves the page exactly valid, as
  // the first table case checks.
  return validate_pages_json(R"([{"pageId":"p",)" + FIELDS + (members.empty() ? "" : "," + members) + "}]");
}

TEST(MemberKindChecks, PageMembersMessageTable) {
  // Kinds are named int, str, dict, bool, list and NoneType. A null or absent options or
  // headerMenu passes, but each bad element is reported by its index while the others are still
  // checked. Option values and captions accept numbers and booleans but not null. Header items
  // report type before icon, href and onclick whatever their JSON order, and onclick null is
  // refused. A children member may be null.
  const MessageCase cases[] = {
      {"the fields are valid as they stand", "", {}, {}},
      {"status options as a number (cannot be looped over)",
       R"("features":{"enableStatusFilter":true,"statusFilter":{"options":5}})",
       {"[p] features.statusFilter.options must be an array, got int"},
       {}},
      {"status options as a text",
       R"("features":{"statusFilter":{"options":"active"}})",
       {"[p] features.statusFilter.options must be an array, got str"},
       {}},
      {"status options as an object",
       R"("features":{"statusFilter":{"options":{"value":"1"}}})",
       {"[p] features.statusFilter.options must be an array, got dict"},
       {}},
      {"status options that are not objects",
       R"("features":{"statusFilter":{"options":[{"value":"1"},true,"x"]}})",
       {"[p] features.statusFilter.options[1] must be an object, got bool",
        "[p] features.statusFilter.options[2] must be an object, got str"},
       {}},
      {"option values and captions that read as none or as template text",
       R"("features":{"statusFilter":{"options":[{"value":null,"text":"Off"},{"value":true,"text":1},{"value":"x","text":[]}]},
                      "dataFilters":[{"name":"region","field":"region","label":"Region",
                                      "dataSource":{"type":"static","options":[{"value":"n","text":null},{"value":{},"text":"S"}]}}]})",
       {"[p] features.statusFilter.options[0].value must be a string, number or boolean, got NoneType",
        "[p] features.statusFilter.options[2].text must be a string, number or boolean, got list",
        "[p] features.dataFilters[0].dataSource.options[0].text must be a string, number or boolean, got NoneType",
        "[p] features.dataFilters[0].dataSource.options[1].value must be a string, number or boolean, got dict"},
       {}},
      {"null status options show none", R"("features":{"statusFilter":{"options":null}})", {}, {}},
      {"absent status options take the defaults", R"("features":{"statusFilter":{"label":"State"}})", {}, {}},
      {"header menu as true (cannot be looped over)",
       R"("headerMenu":true)",
       {"[p] headerMenu must be an array, got bool"},
       {}},
      {"header menu as a text", R"("headerMenu":"Export")", {"[p] headerMenu must be an array, got str"}, {}},
      {"header menu as an object",
       R"("headerMenu":{"label":"Export"})",
       {"[p] headerMenu must be an array, got dict"},
       {}},
      {"null header menu shows none", R"("headerMenu":null)", {}, {}},
      {"header menu items",
       R"("headerMenu":[{"type":"heading","label":"Tools"},7,{"label":{"en":"Export"}},
                                             {"label":"Print","icon":1,"href":[],"onclick":null,"type":false}])",
       {"[p] headerMenu[1] must be an object, got int", "[p] headerMenu[2].label must be a string, got dict",
        "[p] headerMenu[3].type must be a string, got bool", "[p] headerMenu[3].icon must be a string, got int",
        "[p] headerMenu[3].href must be a string, got list",
        "[p] headerMenu[3].onclick must be a string, got NoneType"},
       {}},
      {"header menu children",
       R"("headerMenu":[{"label":"More","children":true},
                                               {"label":"Other","children":[{"label":"A"},"B",{"label":2}]},
                                               {"label":"None","children":null}])",
       {"[p] headerMenu[0].children must be an array, got bool",
        "[p] headerMenu[1].children[1] must be an object, got str",
        "[p] headerMenu[1].children[2].label must be a string, got int"},
       {}},
  };
  // Each input is a member list added to the valid page p.
  for (const auto& c : cases) expect_messages(crud_page(c.input), c);
}

TEST(MemberKindChecks, FieldsAndPageType) {
  // Null fields are refused even though absent fields pass. A null pageType is refused on a
  // dashboard page too, and the message carries that page's id "[d]".
  const MessageCase cases[] = {
      {"fields as an object",
       R"([{"pageId":"p","fields":{"name":"code"}}])",
       {"[p] fields must be an array, got dict"},
       {}},
      {"fields as a text", R"([{"pageId":"p","fields":"code"}])", {"[p] fields must be an array, got str"}, {}},
      {"null fields", R"([{"pageId":"p","fields":null}])", {"[p] fields must be an array, got NoneType"}, {}},
      {"absent fields are asked for by the plugins", R"([{"pageId":"p"}])", {}, {}},
      {"pageType as a number",
       R"([{"pageId":"p","pageType":7,)" + FIELDS + "}]",
       {"[p] pageType must be a string, got int"},
       {}},
      {"null pageType of a dashboard",
       R"([{"pageId":"d","pageType":null,"layout":{"rows":[]}}])",
       {"[d] pageType must be a string, got NoneType"},
       {}},
      {"pageType as a list",
       R"([{"pageId":"p","pageType":["crud"],)" + FIELDS + "}]",
       {"[p] pageType must be a string, got list"},
       {}},
  };
  // These inputs are whole page arrays, passed without the crud_page wrapper.
  for (const auto& c : cases) expect_messages(validate_pages_json(c.input), c);
}

TEST(MemberKindChecks, ApplicationMembersMessageTable) {
  // A valid page, so only the appConfig or auth members under test can produce messages.
  const std::string page = R"([{"pageId":"p",)" + FIELDS + "}]";
  // Adds app_members inside appConfig after three fixed members. The extra text becomes a
  // top-level member after pages. Validation runs in App scope.
  auto with_app = [&](const std::string& app_members, const std::string& extra) {
    return validate_payload(
        parse(R"({"appConfig":{"appName":"Shop","appCode":"shop","apiBaseUrl":"http://localhost/api",)" + app_members +
              R"(},"pages":)" + page + (extra.empty() ? "" : "," + extra) + "}"),
        ValidationScope::App);
  };
  // Plugin 0 counts as missing and gets the "provided" message rather than a kind message.
  const MessageCase cases[] = {
      {"plugin as true", R"("plugin":true)", {"appConfig.plugin must be a string, got bool"}, {}},
      {"plugin as a number", R"("plugin":7)", {"appConfig.plugin must be a string, got int"}, {}},
      {"plugin as a list", R"("plugin":["vanilla-js-auth"])", {"appConfig.plugin must be a string, got list"}, {}},
      {"falsy plugin is missing", R"("plugin":0)", {"appConfig.plugin must be provided"}, {}},
  };
  for (const auto& c : cases) expect_messages(with_app(c.input, ""), c);

  // Application-level messages carry no page prefix. A null auth is refused, unlike a null
  // headerMenu. Both 7 and "" fail appCode. The string "30" and -1 fail idleTimeoutMinutes, while
  // 30 passes. An empty auth object passes.
  const MessageCase auth_cases[] = {
      {"complete auth block",
       R"("auth":{"appCode":"shop","authApiUrl":"http://localhost/auth","idleTimeoutMinutes":30})",
       {},
       {}},
      {"null auth block", R"("auth":null)", {"auth must be an object, got NoneType"}, {}},
      {"auth as true", R"("auth":true)", {"auth must be an object, got bool"}, {}},
      {"auth as a list", R"("auth":[])", {"auth must be an object, got list"}, {}},
      {"auth settings of other kinds",
       R"("auth":{"appCode":7,"authApiUrl":null,"idleTimeoutMinutes":"30"})",
       {"auth.appCode must be a non-empty string", "auth.authApiUrl must be a non-empty string",
        "auth.idleTimeoutMinutes must be a non-negative number"},
       {}},
      {"empty and negative auth settings",
       R"("auth":{"appCode":"","authApiUrl":"x","idleTimeoutMinutes":-1})",
       {"auth.appCode must be a non-empty string", "auth.idleTimeoutMinutes must be a non-negative number"},
       {}},
      {"missing auth settings are asked for by the plugins that write a login", R"("auth":{})", {}, {}},
  };
  // The plugin is fixed as a string, so the plugin check stays quiet, and each auth value is
  // passed as the top-level extra member.
  for (const auto& c : auth_cases) expect_messages(with_app(R"("plugin":"vanilla-js-auth")", c.input), c);
}

}  // namespace
}  // namespace mivora::testing
