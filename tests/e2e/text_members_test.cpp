// Payload members that the generated pages take as texts, given as numbers, objects, arrays
// or null: `validate` and `generate` refuse the payload with one ERROR line naming the page,
// the member and the kind, for every plugin, and nothing is written. Left out, they are
// refused by the plugins where the pages have nothing in their place.

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "../support/json_fixture.h"
#include "../support/run_program.h"
#include "json/json_writer.h"

namespace mivora::test_support {
namespace {

// Valid for every plugin: each member below is present once as a text.
constexpr std::string_view BASE = R"({
  "appConfig": {"appName": "Shop", "appCode": "shop", "plugin": "", "apiBaseUrl": "http://x/api"},
  "pages": [{
    "pageId": "orders", "pageTitle": "Orders", "pageSubject": "Order", "pageIcon": "cart",
    "primaryKey": "order_id", "displayField": "code", "apiPath": "orders",
    "fields": [{"name": "code", "type": "text", "label": "Code", "inTable": true, "tableOrder": 1},
               {"name": "note", "type": "textarea", "label": "Note"}],
    "details": [{"detailId": "lines", "primaryKey": "line_id",
                 "fields": [{"name": "qty", "type": "number", "label": "Qty"}]}],
    "features": {"enableDataFilter": true,
                 "dataFilters": [{"name": "region", "field": "region", "label": "Region",
                                  "dataSource": {"type": "static", "options": [{"value": "n", "text": "North"}]}}]}
  }]
})";

// Every case in both tests runs once for each plugin named here; payload_for writes the name into
// appConfig.plugin, which BASE leaves empty.
const char* const PLUGINS[] = {"vanilla-js-basic", "vanilla-js-custom", "vanilla-js-auth"};

using Step = std::variant<std::string_view, std::size_t>;
using Path = std::vector<Step>;

// Paths mix object keys and array indices; indices are written as std::size_t{0} so the variant
// holds the index alternative and not a key.
const Path PAGE = {"pages", std::size_t{0}};
// Path to a member of the first page, for example pages/0/pageTitle.
Path page_member(std::string_view key) { return {"pages", std::size_t{0}, key}; }
// Appends steps below the first page: in_page({"fields", std::size_t{1}, "name"}) gives
// pages/0/fields/1/name.
Path in_page(std::initializer_list<Step> steps) {
  Path path = PAGE;
  path.insert(path.end(), steps);
  return path;
}

// Sets the member at `path` to `value`, or removes it when there is none.
void put(JsonValue& root, const Path& path, const std::optional<JsonValue>& value) {
  JsonValue* at = &root;
  // Walks every step but the last, so at ends on the object that holds the member: for
  // pages/0/pageId it stops on the first page.
  for (std::size_t i = 0; i + 1 < path.size(); ++i) {
    // A key step goes through get and an index step into the array's element; each key on the way
    // must already exist in BASE, or the walk stops at the assertion below.
    if (const auto* key = std::get_if<std::string_view>(&path[i])) at = at->get(*key);
    else at = &at->as_array()[std::get<std::size_t>(path[i])];
    // A missing step fails the test here, and ASSERT returns from put, so nothing is set or
    // removed.
    ASSERT_NE(at, nullptr);
  }
  // The last step must be a key: std::get throws std::bad_variant_access if a path ends in an
  // index.
  const std::string_view last = std::get<std::string_view>(path.back());
  // A value sets or replaces the member; nullopt erases it, which is how
  // MissingMembersFollowThePages drops members.
  if (value) at->as_object().set(std::string(last), *value);
  else at->as_object().erase(last);
}

// Builds the payload text for one run: BASE with the plugin set and, unless the path is empty, one
// member replaced or removed.
std::string payload_for(const char* plugin, const Path& path, std::optional<std::string_view> value) {
  JsonValue payload = parse_fixture(BASE);
  put(payload, {"appConfig", "plugin"}, JsonValue(plugin));
  // The value is JSON text, so "null" stores a member holding JSON null, while nullopt removes the
  // member entirely.
  if (!path.empty()) put(payload, path, value ? std::optional<JsonValue>(parse_fixture(*value)) : std::nullopt);
  return to_json(payload);
}

// Banner that a failed validate prints on standard output; the tests expect it followed by one
// indented ERROR line and nothing else.
const std::string VALIDATE_FAILED =
    "╭── Mivora Dedadiza Validate ──╮\n"
    "│ Payload is invalid           │\n"
    "╰──────────────────────────────╯\n";
// The matching banner for a failed generate, also expected on standard output.
const std::string GENERATE_FAILED =
    "╭── Mivora Dedadiza Generate ──╮\n"
    "│ Generate failed              │\n"
    "╰──────────────────────────────╯\n";

// One ill-typed case: where to put the value, the JSON text to put there, and the error line
// expected from both commands.
struct IllTyped {
  Path path;
  std::string_view value;
  std::string error;
};

TEST(TextMembers, IllTypedMembersAreRefusedBeforeAnythingIsWritten) {
  // Messages name the page by its pageId, except when pageId itself is wrong, where it is named by
  // index as page[0]; appConfig members carry no page prefix. Kinds are reported as int, float,
  // bool, dict, list or NoneType.
  const IllTyped cases[] = {
      {page_member("pageId"), "7", "[page[0]] pageId must be a string, got int"},
      {page_member("pageId"), "null", "[page[0]] pageId must be a string, got NoneType"},
      {page_member("pageTitle"), "42", "[orders] pageTitle must be a string, got int"},
      {page_member("pageTitle"), R"({"en": "Orders"})", "[orders] pageTitle must be a string, got dict"},
      {page_member("pageTitle"), R"(["Orders"])", "[orders] pageTitle must be a string, got list"},
      {page_member("pageTitle"), "null", "[orders] pageTitle must be a string, got NoneType"},
      {page_member("pageSubject"), "1.5", "[orders] pageSubject must be a string, got float"},
      {page_member("pageSubject"), "null", "[orders] pageSubject must be a string, got NoneType"},
      {page_member("pageIcon"), "true", "[orders] pageIcon must be a string, got bool"},
      {page_member("pageIcon"), "[]", "[orders] pageIcon must be a string, got list"},
      {page_member("primaryKey"), R"({"a": 1})", "[orders] primaryKey must be a string, got dict"},
      {page_member("primaryKey"), "null", "[orders] primaryKey must be a string, got NoneType"},
      {page_member("displayField"), "3", "[orders] displayField must be a string, got int"},
      {page_member("displayField"), "null", "[orders] displayField must be a string, got NoneType"},
      {page_member("apiPath"), "7", "[orders] apiPath must be a string, got int"},
      {page_member("apiPath"), R"(["orders"])", "[orders] apiPath must be a string, got list"},
      {page_member("apiPath"), "null", "[orders] apiPath must be a string, got NoneType"},
      {in_page({"fields", std::size_t{1}, "name"}), "5", "[orders] fields[1].name must be a string, got int"},
      {in_page({"fields", std::size_t{1}, "label"}), R"({"a": 1})",
       "[orders] fields[1].label must be a string, got dict"},
      {in_page({"details", std::size_t{0}, "detailId"}), R"(["lines"])",
       "[orders] details[0].detailId must be a string, got list"},
      {in_page({"details", std::size_t{0}, "fields", std::size_t{0}, "name"}), "9",
       "[orders] details[0].fields[0].name must be a string, got int"},
      {in_page({"details", std::size_t{0}, "fields", std::size_t{0}, "label"}), "true",
       "[orders] details[0].fields[0].label must be a string, got bool"},
      {in_page({"features", "dataFilters", std::size_t{0}, "name"}), "4",
       "[orders] features.dataFilters[0].name must be a string, got int"},
      {in_page({"features", "dataFilters", std::size_t{0}, "field"}), "null",
       "[orders] features.dataFilters[0].field must be a string, got NoneType"},
      {{"appConfig", "apiBaseUrl"}, R"({"url": "http://x/api"})", "appConfig.apiBaseUrl must be a string, got dict"},
      // Members the pages loop over: the templates would stop half way through the files.
      {page_member("headerMenu"), "true", "[orders] headerMenu must be an array, got bool"},
      {in_page({"features", "statusFilter"}), R"({"options": 5})",
       "[orders] features.statusFilter.options must be an array, got int"},
      {page_member("pageType"), "null", "[orders] pageType must be a string, got NoneType"},
      {{"appConfig", "plugin"}, "true", "appConfig.plugin must be a string, got bool"},
  };
  // One folder per plugin, shared by all its cases; app.json is rewritten each time, and since
  // every case must fail, out is never created in it.
  for (const char* plugin : PLUGINS) {
    TempDir dir;
    for (const auto& c : cases) {
      // Prefixes each failure message with the plugin, so a mismatch shows which run it came from.
      const std::string what = std::string(plugin) + ": " + c.error;
      dir.write("app.json", payload_for(plugin, c.path, c.value));

      // validate must exit 1 and print the banner and the one error line.
      RunResult checked = run_program({"validate", "-p", "app.json"}, {.cwd = dir.path()});
      EXPECT_EQ(checked.exit_code, 1) << what;
      EXPECT_EQ(checked.out, VALIDATE_FAILED + "  ERROR: " + c.error + "\n") << what;

      // generate must refuse the same payload with the same error line.
      RunResult generated = run_program({"generate", "-p", "app.json", "-o", "out"}, {.cwd = dir.path()});
      EXPECT_EQ(generated.exit_code, 1) << what;
      EXPECT_EQ(generated.out, GENERATE_FAILED + "  ERROR: " + c.error + "\n") << what;
      // The error goes to standard output inside the report, not to standard error.
      EXPECT_EQ(generated.err, "") << what;
      // No output folder at all: the refusal comes before anything is written.
      EXPECT_FALSE(std::filesystem::exists(dir.path() / "out")) << what;
    }
  }
}

// What the pages can do without: a subject falls back to the title, an icon to the default
// one. The title, key, display field and API path of a list page are asked for by the
// plugins, in `validate` as in `generate`.
TEST(TextMembers, MissingMembersFollowThePages) {
  // Removing either of these must still let generate succeed and write out/orders.html.
  const Path accepted[] = {page_member("pageSubject"), page_member("pageIcon")};
  struct Asked {
    std::string_view key;
    std::string error;
  };
  // Removing any of these must fail both commands with a required-member message that names the
  // page by its pageId.
  const Asked asked[] = {
      {"pageTitle", "pageTitle is required for page 'orders'"},
      {"primaryKey", "primaryKey is required for page 'orders'"},
      {"displayField", "displayField is required for page 'orders'"},
      {"apiPath", "apiPath is required for page 'orders'"},
  };
  for (const char* plugin : PLUGINS) {
    TempDir dir;
    for (const Path& path : accepted) {
      dir.write("app.json", payload_for(plugin, path, std::nullopt));
      // --overwrite because both accepted cases generate into the same out folder inside this
      // plugin's folder.
      RunResult r = run_program({"generate", "-p", "app.json", "-o", "out", "--overwrite"}, {.cwd = dir.path()});
      EXPECT_EQ(r.exit_code, 0) << plugin << ": " << r.out << r.err;
      EXPECT_TRUE(std::filesystem::exists(dir.path() / "out/orders.html")) << plugin;
    }
    // Each removal runs validate and then generate on the same payload, and both must give the
    // same message.
    for (const auto& a : asked) {
      dir.write("app.json", payload_for(plugin, page_member(a.key), std::nullopt));
      RunResult checked = run_program({"validate", "-p", "app.json"}, {.cwd = dir.path()});
      EXPECT_EQ(checked.exit_code, 1) << plugin << ": " << a.key;
      EXPECT_EQ(checked.out, VALIDATE_FAILED + "  ERROR: " + a.error + "\n") << plugin << ": " << a.key;
      // A folder apart from the out written above, so its absence shows that this run wrote
      // nothing.
      RunResult r = run_program({"generate", "-p", "app.json", "-o", "fresh"}, {.cwd = dir.path()});
      EXPECT_EQ(r.exit_code, 1) << plugin << ": " << a.key;
      EXPECT_EQ(r.out, GENERATE_FAILED + "  ERROR: " + a.error + "\n") << plugin << ": " << a.key;
      EXPECT_FALSE(std::filesystem::exists(dir.path() / "fresh")) << plugin << ": " << a.key;
    }
  }
}

}  // namespace
}  // namespace mivora::test_support
