// appConfig, liveSync, homepage and scope checks, and the order of the whole run.

#include "validator_test_support.h"

namespace mivora::testing {
namespace {

// A pages array with one page that carries only its id. The page checks report nothing for it, so
// only the checks under test produce messages.
const std::string ONE_PAGE = R"([{"pageId":"orders"}])";

// For example, with_app_config("null") gives {"appConfig":null,"pages":[{"pageId":"orders"}]}.
std::string with_app_config(const std::string& app_config) {
  return "{\"appConfig\":" + app_config + ",\"pages\":" + ONE_PAGE + "}";
}

// A payload that is an array reports the same as an empty object. An appConfig that is present but
// null or a string reports each required field rather than "not defined". Falsy values ("", 0,
// false) count as not provided, and the messages follow the field order appName, appCode, plugin,
// apiBaseUrl.
TEST(ApplicationChecks, AppConfigMessages) {
  const std::vector<MessageCase> cases = {
      {"empty payload",
       "{}",
       {"appConfig is not defined in the payload", "pages is not defined or the array is empty"},
       {}},
      {"payload is an array",
       "[1,2]",
       {"appConfig is not defined in the payload", "pages is not defined or the array is empty"},
       {}},
      {"falsy required fields in list order",
       with_app_config(R"({"appName":"","appCode":0,"plugin":false})"),
       {"appConfig.appName must be provided", "appConfig.appCode must be provided", "appConfig.plugin must be provided",
        "appConfig.apiBaseUrl must be provided"},
       {}},
      {"appConfig is a string: no numberFormat or port messages",
       with_app_config(R"("x")"),
       {"appConfig.appName must be provided", "appConfig.appCode must be provided", "appConfig.plugin must be provided",
        "appConfig.apiBaseUrl must be provided"},
       {}},
      {"appConfig null is present and fails every required field",
       with_app_config("null"),
       {"appConfig.appName must be provided", "appConfig.appCode must be provided", "appConfig.plugin must be provided",
        "appConfig.apiBaseUrl must be provided"},
       {}},
  };
  // Every case runs at App scope, and expect_messages compares the result against the case's two
  // message lists.
  for (const auto& c : cases) expect_messages(validate_payload(parse(c.input), ValidationScope::App), c);
}

// Boundary cases. port must be 1 to 65535 inclusive and decimalPlaces 0 to 20 inclusive. A
// non-integer is reported by its type name (str, float, int), and null counts as absent, so it
// passes.
TEST(ApplicationChecks, PortAndNumberFormat) {
  struct Case {
    std::string member;  // extra appConfig member
    std::string error;   // "" when it passes
  };
  const std::vector<Case> cases = {
      {R"("port":0)", "appConfig.port must be an integer between 1 and 65535, got 0"},
      {R"("port":1)", ""},
      {R"("port":65535)", ""},
      {R"("port":65536)", "appConfig.port must be an integer between 1 and 65535, got 65536"},
      {R"("port":-1)", "appConfig.port must be an integer between 1 and 65535, got -1"},
      {R"("port":"8080")", "appConfig.port must be an integer between 1 and 65535, got str"},
      {R"("port":8080.0)", "appConfig.port must be an integer between 1 and 65535, got float"},
      {R"("port":null)", ""},
      {R"("numberFormat":2)", "appConfig.numberFormat must be an object when provided, got int"},
      {R"("numberFormat":null)", ""},
      {R"("numberFormat":{"decimalPlaces":21})",
       "appConfig.numberFormat.decimalPlaces must be an integer between 0 and 20, got 21"},
      {R"("numberFormat":{"decimalPlaces":20})", ""},
      {R"("numberFormat":{"decimalPlaces":0})", ""},
      {R"("numberFormat":{"decimalPlaces":-3})",
       "appConfig.numberFormat.decimalPlaces must be an integer between 0 and 20, got -3"},
      {R"("numberFormat":{"decimalPlaces":2.5})",
       "appConfig.numberFormat.decimalPlaces must be an integer between 0 and 20, got float"},
      {R"("numberFormat":{"decimalPlaces":null})", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.member);
    // Inserts the member before the last character of VALID_APP_CONFIG, its closing brace, so
    // "{...}" becomes "{...,\"port\":0}".
    std::string app = VALID_APP_CONFIG;
    app.insert(app.size() - 1, "," + c.member);
    ValidationResult r = validate_payload(parse(with_app_config(app)), ValidationScope::App);
    // A passing case must give no errors at all, and a failing one exactly its single message.
    EXPECT_EQ(r.errors, c.error.empty() ? Messages{} : Messages{c.error});
  }
}

// Only the boolean true in features.enableLiveSync counts: page b's string "true" does not, and
// page c has no features. The fourth page's integer id makes messages name it by index.
TEST(ApplicationChecks, LiveSync) {
  const std::string live_pages =
      R"([{"pageId":"a","features":{"enableLiveSync":true}},{"pageId":"b","features":{"enableLiveSync":"true"}},
          {"pageId":"c"},{"pageId":7,"features":{"enableLiveSync":true}}])";
  const std::string missing = "[a] features.enableLiveSync is true but top-level 'liveSync' block is not defined";
  // The index is zero-based, so the fourth page is page[3].
  const std::string missing4 =
      "[page[3]] features.enableLiveSync is true but top-level 'liveSync' block is not defined";
  const std::string no_page = "liveSync block is defined but no page has features.enableLiveSync enabled";
  // The page checks that follow refuse the fourth page's id.
  const std::string id4 = "[page[3]] pageId must be a string, got int";
  const std::vector<MessageCase> cases = {
      {"no block: one error per page, string flag does not count", live_pages, {missing, missing4, id4}, {}},
      {"false counts as missing", live_pages + R"(, "liveSync": false)", {missing, missing4, id4}, {}},
      {"empty object counts as missing", live_pages + R"(, "liveSync": {})", {missing, missing4, id4}, {}},
      {"true: url and apiKey errors, and the warning",
       ONE_PAGE + R"(, "liveSync": true)",
       {"liveSync.url must be a non-empty string", "liveSync.apiKey must be a non-empty string"},
       {no_page}},
      {"valid block without pages using it: only the warning",
       ONE_PAGE + R"(, "liveSync": {"url":"wss://x","apiKey":"k"})",
       {},
       {no_page}},
      {"bare ws:// passes", live_pages + R"(, "liveSync": {"url":"ws://","apiKey":"k"})", {id4}, {}},
      {"other scheme quoted as written",
       live_pages + R"(, "liveSync": {"url":"http://x","apiKey":"k"})",
       {"liveSync.url must start with 'ws://' or 'wss://', got: 'http://x'", id4},
       {}},
      {"upper-case scheme fails",
       live_pages + R"(, "liveSync": {"url":"WS://x","apiKey":""})",
       {"liveSync.url must start with 'ws://' or 'wss://', got: 'WS://x'", "liveSync.apiKey must be a non-empty string",
        id4},
       {}},
  };
  for (const auto& c : cases) {
    // The input is "pages, extra members".
    std::string text = std::string("{\"appConfig\":") + VALID_APP_CONFIG + ",\"pages\":" + c.input + "}";
    expect_messages(validate_payload(parse(text), ValidationScope::App), c);
  }
}

// A payload that signs in through its plugin's own login page cannot carry an enabled login
// overlay as well: the two guards would send visitors between two login pages for ever.
TEST(ApplicationChecks, PluginSignInAndAnEnabledOverlayExcludeEachOther) {
  const std::string both =
      "auth and embeddedAuth.enabled must not be set together: the app signs in through the plugin's own login page, "
      "and the embedded login overlay would send visitors back and forth between the two login pages. Remove the "
      "overlay (auth --remove) or the 'auth' block";
  // An overlay marker whose enabled is the boolean true.
  const std::string marker = R"("embeddedAuth": {"enabled": true, "apiBaseUrl": "x", "prefix": "kvq_auth"})";
  const std::vector<MessageCase> cases = {
      {"auth with an enabled overlay", R"("auth": {"appCode": "SHOP"}, )" + marker, {both}, {}},
      // `auth` counts by its presence, whatever its value, as the plugins read it.
      {"auth null with an enabled overlay",
       R"("auth": null, )" + marker,
       {"auth must be an object, got NoneType", both},
       {}},
      {"auth alone", R"("auth": {"appCode": "SHOP"})", {}, {}},
      {"an enabled overlay alone", marker, {}, {}},
      // Only the boolean true says the overlay is installed, as generation reads the marker.
      {"overlay enabled as a text", R"("auth": {}, "embeddedAuth": {"enabled": "true"})", {}, {}},
      {"overlay switched off", R"("auth": {}, "embeddedAuth": {"enabled": false})", {}, {}},
      {"marker that is not an object", R"("auth": {}, "embeddedAuth": true)", {}, {}},
  };
  // validate_pages_json takes the pages text and the further top-level members to add beside it.
  for (const auto& c : cases) expect_messages(validate_pages_json(ONE_PAGE, c.input), c);
}

TEST(ApplicationChecks, Homepage) {
  // One valid page, one with the unsupported type report, and one crud page, so a homepage can
  // point at each kind.
  const std::string pages =
      R"([{"pageId":"home"},{"pageId":"rep","pageType":"report"},{"pageId":"n","pageType":"crud"}])";
  // The report page is reported by the page checks on every run, before the homepage.
  const std::string rep = "[rep] pageType 'report' is invalid. Valid types: crud, dashboard";
  const std::string no_page_id = "page_id must be provided when scope is 'form'";
  struct Case {
    std::string homepage;
    ValidationScope scope;
    Messages errors;
    Messages warnings;
  };
  // null passes as absent. A string of only spaces, including U+3000, fails as empty, while "
  // home" is not trimmed for matching and so matches nothing. At Form scope an unmatched homepage
  // becomes a warning, and the missing page_id error follows the report error.
  const std::vector<Case> cases = {
      {"null", ValidationScope::App, {rep}, {}},
      {R"("home")", ValidationScope::App, {rep}, {}},
      {R"("n")", ValidationScope::App, {rep}, {}},
      {R"("  \u3000 ")",
       ValidationScope::App,
       {rep, "homepage must be a non-empty string (pageRef) when provided"},
       {}},
      {"5", ValidationScope::App, {rep, "homepage must be a non-empty string (pageRef) when provided"}, {}},
      {R"("missing")",
       ValidationScope::App,
       {rep, "homepage 'missing' does not match any pageId in 'pages'. Add the page or fix the reference."},
       {}},
      {R"(" home")",
       ValidationScope::Form,
       {rep, no_page_id},
       {"homepage ' home' does not match any pageId in 'pages'. It will resolve at runtime if the page is "
        "generated later in a separate session."}},
      {R"("rep")",
       ValidationScope::App,
       {rep, "homepage 'rep' references a page with unsupported pageType 'report'. Supported types: crud, dashboard."},
       {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.homepage);
    // The homepage is added as raw member text, so each case's string is inserted unquoted as
    // written.
    ValidationResult r = validate_pages_json(pages, "\"homepage\":" + c.homepage, c.scope);
    EXPECT_EQ(r.errors, c.errors);
    EXPECT_EQ(r.warnings, c.warnings);
  }
}

TEST(ApplicationChecks, Scope) {
  // The third entry, 7, is not an object, so the Available page IDs message lists exactly the text
  // the validator writes for this array.
  const std::string pages = R"([{"pageId":"a"},{"pageId":"b"},7])";
  EXPECT_EQ(validate_payload(payload_with_pages(pages), ValidationScope::Form).errors,
            Messages{"page_id must be provided when scope is 'form'"});
  EXPECT_EQ(validate_payload(payload_with_pages(pages), ValidationScope::Form, "x").errors,
            Messages{"page_id 'x' is not found in the payload. Available page IDs: a, b, "});
  EXPECT_TRUE(validate_payload(payload_with_pages(pages), ValidationScope::Form, "b").is_valid);
  // back(), because an empty payload first reports its appConfig and pages errors. With no pages,
  // the available list is empty.
  EXPECT_EQ(validate_payload(parse("{}"), ValidationScope::Form, "x").errors.back(),
            "page_id 'x' is not found in the payload. Available page IDs: ");
  // An unsupported scope yields only the scope error here, so the other checks still run on the
  // valid payload.
  EXPECT_EQ(validate_payload(payload_with_pages(pages), ValidationScope::Datatable).errors,
            Messages{"scope is invalid: 'datatable'. Use 'app' or 'form'"});
  EXPECT_EQ(validate_payload(payload_with_pages(pages), ValidationScope::Shared).errors,
            Messages{"scope is invalid: 'shared'. Use 'app' or 'form'"});
}

// Errors come in step order: appConfig, liveSync, pages, navigation, homepage, then scope last.
// Warnings follow the same steps, with the duplicate-id warning after the page warnings.
TEST(ApplicationChecks, StepOrderAcrossTheWholeRun) {
  const char* text = R"({
    "appConfig": {"appName":"A","appCode":"a","plugin":"p"},
    "liveSync": {"url":"ftp://x","apiKey":"k"},
    "pages": [{"pageId":"p1","pageType":"nope"},
              {"pageId":"p1","displayField":"zz"}],
    "navigation": {"items":[{"type":"page","pageRef":"ghost"}]},
    "homepage": "ghost"
  })";
  // Datatable scope is rejected, yet every earlier step still reports, which shows that an invalid
  // scope does not stop the run.
  ValidationResult r = validate_payload(parse(text), ValidationScope::Datatable);
  EXPECT_EQ(r.errors, (Messages{
                          "appConfig.apiBaseUrl must be provided",
                          "liveSync.url must start with 'ws://' or 'wss://', got: 'ftp://x'",
                          "[p1] pageType 'nope' is invalid. Valid types: crud, dashboard",
                          "navigation.items[0].pageRef 'ghost' does not match any pageId in 'pages'. Add the page "
                          "or fix the reference.",
                          "homepage 'ghost' does not match any pageId in 'pages'. Add the page or fix the reference.",
                          "scope is invalid: 'datatable'. Use 'app' or 'form'",
                      }));
  EXPECT_EQ(r.warnings, (Messages{
                            "liveSync block is defined but no page has features.enableLiveSync enabled",
                            "[p1] displayField 'zz' is not found in the 'fields' definition",
                            "Duplicate pageId 'p1': a later page overwrites the files of an earlier one",
                        }));
  // Any error makes is_valid false, whatever the warnings.
  EXPECT_FALSE(r.is_valid);
}

TEST(ApplicationChecks, DuplicatePageIdIsAWarningAfterThePageGroupNotes) {
  // Three copies of 'a' and two of 'b' should each give a single duplicate warning, in order of
  // first appearance. "Sales" and "sales" differ only in case, which gives a pageGroup note.
  ValidationResult r = validate_pages_json(
      R"([{"pageId":"a","pageGroup":["Sales"]},{"pageId":"b","pageGroup":["sales"]},{"pageId":"a"},
          {"pageId":"a"},{"pageId":"b","pageType":"dashboard"},{"pageId":"x/y"},{"pageId":"x/y"},{"pageId":""},{"pageId":""}])",
      R"("navigation": {"items": []})");
  // Invalid ids (x/y, "") are errors already and name no file, so they are not repeated here.
  const Messages expected_tail = {
      "Duplicate pageId 'a': a later page overwrites the files of an earlier one",
      "Duplicate pageId 'b': a later page overwrites the files of an earlier one",
  };
  // Guards the slice of the last two warnings taken next.
  ASSERT_GE(r.warnings.size(), 2u);
  EXPECT_EQ(Messages(r.warnings.end() - 2, r.warnings.end()), expected_tail);
  // The warning just before the duplicate warnings is the pageGroup label note about 'sales'.
  EXPECT_TRUE(r.warnings[r.warnings.size() - 3].starts_with("pageGroup label 'sales' differs"));
}

TEST(ApplicationChecks, ValidPayloadWithOnlyWarningsIsValid) {
  // The displayField warning alone must leave the payload valid.
  ValidationResult r = validate_pages_json(R"([{"pageId":"a","displayField":"x"}])");
  EXPECT_TRUE(r.errors.empty());
  EXPECT_EQ(r.warnings.size(), 1u);
  EXPECT_TRUE(r.is_valid);
  // Built from two empty lists, errors and warnings, the result is valid.
  EXPECT_TRUE(ValidationResult::from({}, {}).is_valid);
}

}  // namespace
}  // namespace mivora::testing
