// The template contexts of the application shell: which keys each file gets, in which order,
// and how `auth`, `liveSync`, `permissions`, the API key and the pages reach them.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "basic_test_support.h"
#include "generators/navigation_generator.h"
#include "plugins/builtin/shared/shell_contexts.h"

namespace mivora {
namespace {

using basic_test::parse;
namespace cs = shell_contexts;
using Names = std::vector<std::string>;

using basic_test::keys_of;

// keys_of keeps insertion order, so each list pins both which keys a template gets and their
// order.
TEST(ShellContexts, KeysOfEachFile) {
  const JsonValue payload = parse(R"({"appConfig": {"appName": "Shop"}, "pages": [{"pageId": "orders"}]})");
  EXPECT_EQ(keys_of(cs::config_context(payload)),
            (Names{"appConfig", "auth", "has_auth", "has_live_sync", "liveSync", "api_key"}));
  EXPECT_EQ(keys_of(cs::common_context(payload)), (Names{"appConfig", "has_auth", "has_live_sync", "has_api_key"}));
  EXPECT_EQ(keys_of(cs::sidebar_context(payload)), (Names{"appConfig", "navigation", "permissions", "has_auth"}));
  EXPECT_EQ(keys_of(cs::index_context(payload)), (Names{"appConfig", "pages", "navigation", "has_auth"}));

  const JsonValue index = cs::index_context(payload);
  EXPECT_EQ(*index.get("appConfig"), *payload.get("appConfig"));
  EXPECT_EQ(*index.get("pages"), *payload.get("pages"));
  // The navigation is not the payload's own member but the one build_navigation derives from the
  // whole payload.
  EXPECT_EQ(*index.get("navigation"), build_navigation(payload));
  // A payload without appConfig still gets the key, holding a default JsonValue instead of
  // dropping it.
  EXPECT_EQ(*cs::config_context(parse("{}")).get("appConfig"), JsonValue());
}

// A new project reads neither the navigation nor the permissions of its payload.
TEST(ShellContexts, ScaffoldContextsOfANewProject) {
  // The payload carries a real navigation and permissions, so the empty items list and {} below
  // show that the scaffold contexts ignore them. An auth of null still counts as auth.
  const JsonValue payload = parse(R"({"appConfig": {"appName": "Shop"}, "auth": null, "pages": [{"pageId": "o"}],
                                      "navigation": {"items": [{"pageRef": "o"}]}, "permissions": {"o": {"read": "r"}}})");
  EXPECT_EQ(
      cs::scaffold_sidebar_context(payload),
      parse(R"({"appConfig": {"appName": "Shop"}, "navigation": {"items": []}, "permissions": {}, "has_auth": true})"));
  EXPECT_EQ(cs::scaffold_index_context(payload), parse(R"({"appConfig": {"appName": "Shop"}, "has_auth": true})"));
  // A payload that is not an object (here an array) gives appConfig null and has_auth false rather
  // than failing.
  EXPECT_EQ(cs::scaffold_index_context(parse("[1]")), parse(R"({"appConfig": null, "has_auth": false})"));
}

TEST(ShellContexts, AuthAndLiveSyncCountByPresence) {
  struct Case {
    const char* payload;
    const char* auth;
    bool has_auth;
    const char* live_sync;
    bool has_live_sync;
  };
  // Presence is what counts: auth null gives has_auth true and liveSync false gives has_live_sync
  // true. When the keys are absent, config still gets an empty object for each, with both flags
  // false.
  const Case cases[] = {
      {R"({})", "{}", false, "{}", false},
      {R"({"auth": null, "liveSync": {}})", "null", true, "{}", true},
      {R"({"auth": {"appCode": "a"}, "liveSync": false})", R"({"appCode": "a"})", true, "false", true},
  };
  for (const Case& c : cases) {
    const JsonValue payload = parse(c.payload);
    const JsonValue config = cs::config_context(payload);
    EXPECT_EQ(*config.get("auth"), parse(c.auth)) << c.payload;
    EXPECT_EQ(*config.get("has_auth"), JsonValue(c.has_auth)) << c.payload;
    EXPECT_EQ(*config.get("liveSync"), parse(c.live_sync)) << c.payload;
    EXPECT_EQ(*config.get("has_live_sync"), JsonValue(c.has_live_sync)) << c.payload;
    // The other three contexts repeat the same has_auth flag, so every template agrees on it.
    for (const JsonValue& ctx : {cs::common_context(payload), cs::sidebar_context(payload), cs::index_context(payload)})
      EXPECT_EQ(*ctx.get("has_auth"), JsonValue(c.has_auth)) << c.payload;
    EXPECT_EQ(*cs::common_context(payload).get("has_live_sync"), JsonValue(c.has_live_sync)) << c.payload;
  }
}

TEST(ShellContexts, ApiKeyAndPermissions) {
  // An empty apiKey in appConfig falls back to liveSync.apiKey, here "sync", and has_api_key
  // follows the value finally chosen.
  const JsonValue fallback = parse(R"({"appConfig": {"apiKey": ""}, "liveSync": {"apiKey": "sync"}})");
  EXPECT_EQ(cs::config_context(fallback).get("api_key")->as_string(), "sync");
  EXPECT_EQ(*cs::common_context(fallback).get("has_api_key"), JsonValue(true));
  // A non-string apiKey (5) with no liveSync to fall back on counts as no key.
  EXPECT_EQ(*cs::common_context(parse(R"({"appConfig": {"apiKey": 5}})")).get("has_api_key"), JsonValue(false));

  // Without an auth member the sidebar gets empty permissions; with one, even an empty object, the
  // payload's permissions pass through unchanged.
  EXPECT_EQ(*cs::sidebar_context(parse(R"({"permissions": {"orders": {}}})")).get("permissions"),
            JsonValue(JsonObject{}));
  EXPECT_EQ(*cs::sidebar_context(parse(R"({"auth": {}, "permissions": {"orders": {}}})")).get("permissions"),
            parse(R"({"orders": {}})"));
}

// Left out, the values the run converts once are nulls in their places; a landing page
// without a `pages` member gets its own empty list either way.
TEST(ShellContexts, PayloadCopiesLeftOut) {
  // With copies made, pages is copied as it stands, even when it is an object rather than a list.
  const JsonValue with_pages = parse(R"({"appConfig": {"appName": "Shop"}, "pages": {"odd": 1}})");
  EXPECT_EQ(*cs::index_context(with_pages).get("pages"), parse(R"({"odd": 1})"));
  const JsonValue left = cs::index_context(with_pages, cs::PayloadCopies::LeftOut);
  for (const char* key : {"appConfig", "pages", "navigation"}) EXPECT_TRUE(left.get(key)->is_null()) << key;
  EXPECT_TRUE(cs::sidebar_context(with_pages, cs::PayloadCopies::LeftOut).get("navigation")->is_null());
  EXPECT_TRUE(cs::config_context(with_pages, cs::PayloadCopies::LeftOut).get("appConfig")->is_null());

  // The empty list here is produced by the context itself, so it appears whether copies are made
  // or left out.
  const JsonValue without_pages = parse(R"({"appConfig": {}})");
  for (cs::PayloadCopies copies : {cs::PayloadCopies::Made, cs::PayloadCopies::LeftOut})
    EXPECT_EQ(*cs::index_context(without_pages, copies).get("pages"), JsonValue(JsonArray{}));
}

}  // namespace
}  // namespace mivora
