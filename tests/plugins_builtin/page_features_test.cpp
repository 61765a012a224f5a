// The page features the built-in plugins share: page lookup, the API key, record locks,
// the status filter, read-only statuses, data filter objects and the filter id check.

#include <gtest/gtest.h>

#include "../support/json_fixture.h"
#include "plugins/builtin/shared/page_features.h"

namespace mivora {
namespace {

namespace pf = page_features;
using Texts = std::vector<std::string>;

// Parses JSON test text through the shared fixture parser.
JsonValue parse(std::string_view text) { return test_support::parse_fixture(text); }

// The pageId must be a string equal to the one asked for, with case kept. Entries that are not
// objects, numeric pageIds and pages keyed by "id" are passed over.
TEST(PageFeatures, FindPageById) {
  const JsonValue pages = parse(R"([{"pageId": 5}, "x", {"pageId": "a"}, {"pageId": "a", "more": 1}, {"id": "b"}])");
  const JsonArray& list = pages.as_array();
  // Two entries have pageId "a"; the first one found is returned.
  EXPECT_EQ(pf::find_page_by_id(list, "a"), &list[2]);
  EXPECT_EQ(pf::find_page_by_id(list, "A"), nullptr);
  // A numeric pageId 5 is not converted to text, so "5" finds nothing.
  EXPECT_EQ(pf::find_page_by_id(list, "5"), nullptr);
  EXPECT_EQ(pf::find_page_by_id(list, "b"), nullptr);
  EXPECT_EQ(pf::find_page_by_id(list, ""), nullptr);
  EXPECT_EQ(pf::find_page_by_id({}, "a"), nullptr);
}

// The key comes from appConfig.apiKey when that is a non-empty string. Otherwise it comes from
// liveSync.apiKey when that is a string. In every other case, including a payload that is not an
// object, it is empty.
TEST(PageFeatures, ResolveApiKey) {
  const std::pair<const char*, const char*> cases[] = {
      {R"({"appConfig": {"apiKey": "own"}, "liveSync": {"apiKey": "sync"}})", "own"},
      {R"({"appConfig": {"apiKey": ""}, "liveSync": {"apiKey": "sync"}})", "sync"},
      {R"({"appConfig": {"apiKey": 42}, "liveSync": {"apiKey": "sync"}})", "sync"},
      {R"({"appConfig": {"apiKey": 42}})", ""},
      {R"({"appConfig": "apiKey", "liveSync": {"apiKey": ""}})", ""},
      {R"({"liveSync": {"apiKey": null}})", ""},
      {R"({"liveSync": true})", ""},
      {R"([{"appConfig": {"apiKey": "own"}}])", ""},
  };
  for (const auto& [payload, key] : cases) EXPECT_EQ(pf::resolve_api_key(parse(payload)), key) << payload;
}

// Below 60 the text is in seconds, with "second" kept for 0 and 1. From 60 up it is whole minutes
// rounded down: 119 gives "1 minute" and 150 gives "2 minutes". It never switches to hours, so
// 3600 gives "60 minutes".
TEST(PageFeatures, LockDurationText) {
  const std::pair<std::uint64_t, const char*> cases[] = {
      {0, "0 second"},   {1, "1 second"},    {45, "45 seconds"}, {59, "59 seconds"}, {60, "1 minute"},
      {119, "1 minute"}, {120, "2 minutes"}, {150, "2 minutes"}, {300, "5 minutes"}, {3600, "60 minutes"},
  };
  for (const auto& [ttl, text] : cases) EXPECT_EQ(pf::lock_duration_text(ttl), text) << ttl;
}

// The lifetime a lock gets, and the notice that names it.
TEST(PageFeatures, LockTtlAndNotice) {
  // ttl is JSON text put verbatim into the settings; notice is the infoMessage after placeholders
  // are filled.
  struct Case {
    const char* ttl;
    std::uint64_t expected;
    const char* notice;
  };
  // Only a non-negative integer literal is kept, and zero stays zero. Negatives, fractions,
  // "60.0", "6e1", strings and null all fall back to 300, even where the number equals 60.
  const Case cases[] = {
      {"0", 0, "held 0 second, 0 second"},        {"1", 1, "held 1 second, 1 second"},
      {"45", 45, "held 45 seconds, 45 seconds"},  {"90", 90, "held 1 minute, 1 minute"},
      {"150", 150, "held 2 minutes, 2 minutes"},  {"-5", 300, "held 5 minutes, 5 minutes"},
      {"30.5", 300, "held 5 minutes, 5 minutes"}, {"60.0", 300, "held 5 minutes, 5 minutes"},
      {"6e1", 300, "held 5 minutes, 5 minutes"},  {R"("60")", 300, "held 5 minutes, 5 minutes"},
      {"null", 300, "held 5 minutes, 5 minutes"},
  };
  for (const Case& c : cases) {
    // The message holds {ttl} twice, and each occurrence is replaced by the duration text.
    const JsonValue settings = parse(std::string(R"({"ttl": )") + c.ttl + R"(, "infoMessage": "held {ttl}, {ttl}"})");
    EXPECT_EQ(pf::lock_ttl_seconds(settings), c.expected) << c.ttl;
    // lock_object uses the same lifetime as lock_ttl_seconds and fills the notice from it.
    const JsonValue lock = pf::lock_object(settings, {"p", "id", "items"});
    EXPECT_EQ(lock.get("ttl")->as_unsigned(), c.expected) << c.ttl;
    EXPECT_EQ(lock.get("infoMessage")->as_string(), c.notice) << c.ttl;
  }
}

// LockPage holds the page id, key field and resource, in that order. Settings that are not an
// object, or a resource that is not a string, take the page's values, with ttl 300 and an empty
// infoMessage.
TEST(PageFeatures, LockObjectFallsBackToThePage) {
  const pf::LockPage page{"orders", "order_id", "sales/orders"};
  const JsonValue fallbacks = parse(
      R"({"resource": "sales/orders", "keyField": "order_id", "ttl": 300, "ownerPrefix": "orders", "infoMessage": ""})");
  for (const char* settings : {R"({})", "true", "null", R"({"resource": 1, "infoMessage": ""})"})
    EXPECT_EQ(pf::lock_object(parse(settings), page), fallbacks) << settings;

  // An empty resource string is a string, so it is kept rather than replaced by the page's
  // resource. A message without a placeholder passes unchanged.
  EXPECT_EQ(
      pf::lock_object(parse(R"({"resource": "", "keyField": "k", "ttl": 60, "ownerPrefix": "o",
                                      "infoMessage": "no placeholder"})"),
                      page),
      parse(R"({"resource": "", "keyField": "k", "ttl": 60, "ownerPrefix": "o", "infoMessage": "no placeholder"})"));
}

TEST(PageFeatures, RecordLocks) {
  struct Case {
    const char* page;
    const char* distributed_lock;  // JSON, "null" for none
    const char* detail_lock;
  };
  // This is the lock built from the page {"o", "id", "api/o"} passed below, with every setting at
  // its fallback.
  const char* fallback_lock =
      R"({"resource": "api/o", "keyField": "id", "ttl": 300, "ownerPrefix": "o", "infoMessage": ""})";
  // Only the JSON literal true enables locks; "true" and 1 give neither lock. The detail lock
  // needs a distributedLock object holding a non-null detailLock and a page with details. It takes
  // resource and keyField from detailLock alone, with empty strings when detailLock is not an
  // object (false) and no fallback to the page.
  const Case cases[] = {
      {R"({"features": {"enableDistributedLock": "true"}})", "null", "null"},
      {R"({"features": {"enableDistributedLock": 1, "distributedLock": {"detailLock": {}}}, "details": [1]})", "null",
       "null"},
      {R"({"features": {"enableDistributedLock": true}, "details": [1]})", fallback_lock, "null"},
      {R"({"features": {"enableDistributedLock": true, "distributedLock": true}, "details": [1]})", fallback_lock,
       "null"},
      {R"({"features": {"enableDistributedLock": true, "distributedLock": {"detailLock": false}}, "details": [1]})",
       fallback_lock, R"({"resource": "", "keyField": ""})"},
      {R"({"features": {"enableDistributedLock": true, "distributedLock": {"detailLock": null}}, "details": []})",
       fallback_lock, "null"},
      {R"({"features": {"enableDistributedLock": true, "distributedLock": {"detailLock": {}}}})", fallback_lock,
       "null"},
      {R"({"features": {"enableDistributedLock": true, "distributedLock":
           {"detailLock": {"resource": "lines", "keyField": "line_id"}}}, "details": [{}]})",
       fallback_lock, R"({"resource": "lines", "keyField": "line_id"})"},
  };
  for (const Case& c : cases) {
    const pf::RecordLocks locks = pf::build_record_locks(parse(c.page), {"o", "id", "api/o"});
    EXPECT_EQ(locks.distributed_lock, parse(c.distributed_lock)) << c.page;
    EXPECT_EQ(locks.detail_lock, parse(c.detail_lock)) << c.page;
  }
}

// Missing or wrong-typed fields take field "is_active", label "Status", width null and display
// "inline". A source that is not an object takes all defaults. A string field, even empty, and a
// numeric width are kept. Options are copied as given, null or "none" included. With Omitted, the
// display key is left out even when the source names one.
TEST(PageFeatures, StatusFilterWithAndWithoutDisplay) {
  const char* default_options = R"([{"value": "true", "text": "Active"}, {"value": "false", "text": "Inactive"}])";
  struct Case {
    const char* source;
    pf::StatusDisplay display;
    std::string expected;
  };
  const Case cases[] = {
      {"null", pf::StatusDisplay::Included,
       std::string(R"({"field": "is_active", "label": "Status", "width": null, "display": "inline", "options": )") +
           default_options + "}"},
      {"[1]", pf::StatusDisplay::Omitted,
       std::string(R"({"field": "is_active", "label": "Status", "width": null, "options": )") + default_options + "}"},
      {R"({"field": "", "label": 5, "width": 120, "display": "dropdown", "options": null})",
       pf::StatusDisplay::Included,
       R"({"field": "", "label": "Status", "width": 120, "display": "dropdown", "options": null})"},
      {R"({"display": 3, "options": "none"})", pf::StatusDisplay::Included,
       R"({"field": "is_active", "label": "Status", "width": null, "display": "inline", "options": "none"})"},
      {R"({"field": "state", "display": "dropdown"})", pf::StatusDisplay::Omitted,
       std::string(R"({"field": "state", "label": "Status", "width": null, "options": )") + default_options + "}"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(pf::status_filter_object(parse(c.source), c.display), parse(c.expected)) << c.source;
  // The default options hold texts, not booleans.
  const JsonValue defaults = pf::status_filter_object(JsonValue(), pf::StatusDisplay::Omitted);
  // The values are the strings "true" and "false".
  EXPECT_TRUE(defaults.get("options")->as_array()[0].get("value")->is_string());
}

// There is no config unless workflowActions is a non-empty array. The status field is
// workflow.statusField when that is a string, even an empty one, and "status" otherwise. Statuses
// come only from entries whose state is exactly "readonly" and whose "when" is an object with an
// array under that field. They are sorted by byte, so uppercase comes before lowercase,
// de-duplicated, and values that are not strings are dropped.
TEST(PageFeatures, ReadonlyStatusConfig) {
  struct Case {
    const char* page;
    const char* expected;  // JSON, "null" for none
  };
  const Case cases[] = {
      {R"({"fieldStates": [{"state": "readonly", "when": {"status": ["a"]}}]})", "null"},
      {R"({"workflowActions": [], "fieldStates": [{"state": "readonly", "when": {"status": ["a"]}}]})", "null"},
      {R"({"workflowActions": {"a": 1}})", "null"},
      {R"({"workflowActions": [{}]})", R"({"status_field": "status", "readonly_statuses": []})"},
      {R"({"workflowActions": [{}], "fieldStates": [
           {"state": "readonly", "when": {"status": ["b", "a"]}}, {"state": "readonly", "when": {"status": ["b"]}}]})",
       R"({"status_field": "status", "readonly_statuses": ["a", "b"]})"},
      {R"({"workflowActions": [{}], "fieldStates": [{"state": "readonly", "when": {"status": ["b", "B", "a", "A"]}}]})",
       R"({"status_field": "status", "readonly_statuses": ["A", "B", "a", "b"]})"},
      {R"({"workflowActions": [{}], "workflow": {"statusField": "stage"}, "fieldStates": [
           {"state": "readonly", "when": {"status": ["x"], "stage": ["done", 7, null, "closed"]}}]})",
       R"({"status_field": "stage", "readonly_statuses": ["closed", "done"]})"},
      {R"({"workflowActions": [{}], "workflow": {"statusField": ""}, "fieldStates": [
           {"state": "readonly", "when": {"": ["x"], "status": ["y"]}}]})",
       R"({"status_field": "", "readonly_statuses": ["x"]})"},
      {R"({"workflowActions": [{}], "workflow": {"statusField": 5}, "fieldStates": [
           {"state": "Readonly", "when": {"status": ["a"]}}, {"state": "readonly", "when": ["status"]},
           {"state": "readonly", "when": {"status": "b"}}, "readonly", {"state": "hidden", "when": {"status": ["c"]}},
           {"state": "readonly", "when": {"status": ["d"]}}]})",
       R"({"status_field": "status", "readonly_statuses": ["d"]})"},
  };
  for (const Case& c : cases) {
    const std::optional<JsonValue> config = pf::build_readonly_status_config(parse(c.page));
    // A missing config compares as JSON null.
    EXPECT_EQ(config.value_or(JsonValue()), parse(c.expected)) << c.page;
  }
}

// Both name and field must be strings; empty strings count, and a definition that is not an object
// is refused.
TEST(PageFeatures, UsableDataFilters) {
  const std::pair<const char*, bool> cases[] = {
      {R"({"name": "a", "field": "a"})", true},
      {R"({"name": "", "field": ""})", true},
      {R"({"name": "a"})", false},
      {R"({"field": "a"})", false},
      {R"({"name": 1, "field": "a"})", false},
      {R"({"name": "a", "field": null})", false},
      {R"("a")", false},
  };
  for (const auto& [definition, usable] : cases)
    EXPECT_EQ(pf::is_usable_data_filter(parse(definition)), usable) << definition;
}

TEST(PageFeatures, DataFilterObjects) {
  struct Case {
    const char* definition;
    std::optional<std::string_view> placed;
    const char* expected;
  };
  // The label falls back to the name when missing or not a string. html_id is "filter-" plus the
  // name with underscores turned into hyphens. dateRange adds from/to ids and monthYear adds
  // month/year ids. Only date and dateRange get flatpickrAltFormat: "d/m/Y" by default, or "Y-m-d"
  // for "yyyy-mm-dd".
  const Case cases[] = {
      // The display as written, sixth, null without one.
      {R"({"name": "created_at", "field": "created", "dataSource": {"type": "dateRange"}})", std::nullopt,
       R"({"name": "created_at", "field": "created", "label": "created_at", "html_id": "filter-created-at",
           "width": null, "display": null, "dataSource": {"type": "dateRange"}, "filterType": "dateRange",
           "html_id_from": "filter-created-at-from", "html_id_to": "filter-created-at-to",
           "flatpickrAltFormat": "d/m/Y"})"},
      {R"({"name": "day", "field": "day", "label": "Day", "width": "9em", "display": "Inline",
           "dataSource": {"type": "date", "dateFormat": "yyyy-mm-dd"}})",
       std::nullopt,
       R"({"name": "day", "field": "day", "label": "Day", "html_id": "filter-day", "width": "9em",
           "display": "Inline", "dataSource": {"type": "date", "dateFormat": "yyyy-mm-dd"}, "filterType": "date",
           "flatpickrAltFormat": "Y-m-d"})"},
      // The display the caller placed the filter with, last.
      {R"({"name": "period", "field": "p", "label": 3, "display": "dropdown", "dataSource": {"type": "monthYear"}})",
       "dropdown",
       R"({"name": "period", "field": "p", "label": "period", "html_id": "filter-period", "width": null,
           "dataSource": {"type": "monthYear"}, "filterType": "monthYear", "html_id_month": "filter-period-month",
           "html_id_year": "filter-period-year", "display": "dropdown"})"},
      {R"({"name": "order_date", "field": "d", "dataSource": {"type": "dateRange", "dateFormat": "yyyy-mm-dd"}})",
       "inline",
       R"({"name": "order_date", "field": "d", "label": "order_date", "html_id": "filter-order-date", "width": null,
           "dataSource": {"type": "dateRange", "dateFormat": "yyyy-mm-dd"}, "filterType": "dateRange",
           "html_id_from": "filter-order-date-from", "html_id_to": "filter-order-date-to",
           "flatpickrAltFormat": "Y-m-d", "display": "inline"})"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(pf::data_filter_object(parse(c.definition), c.placed), parse(c.expected)) << c.definition;

  // Only the three date kinds, written exactly, are not selects.
  for (const char* source : {R"({"type": "Date"})", R"({"type": "api"})", R"({"type": "static"})", R"({"type": ""})",
                             R"({})", R"("date")", "null"}) {
    const JsonValue filter =
        pf::data_filter_object(parse(std::string(R"({"name": "a", "field": "a", "dataSource": )") + source + "}"));
    EXPECT_EQ(filter.get("filterType")->as_string(), "select") << source;
    EXPECT_EQ(filter.get("flatpickrAltFormat"), nullptr) << source;
  }
  // A missing dataSource becomes an empty object.
  EXPECT_EQ(*pf::data_filter_object(parse(R"({"name": "a", "field": "a"})")).get("dataSource"), parse("{}"));
}

TEST(PageFeatures, FilterIdChecks) {
  const std::string_view reserved[] = {"filter-dropdown-panel", "filter-status"};
  // Builds a filter object for each name, with a fixed field, and returns only the errors
  // check_filter_ids appends.
  auto errors_of = [&](const char* names) {
    JsonArray filters;
    const JsonValue list = parse(names);
    for (const JsonValue& name : list.as_array()) {
      JsonObject definition;
      definition.set("name", name);
      definition.set("field", "f");
      filters.push_back(pf::data_filter_object(JsonValue(std::move(definition))));
    }
    Texts errors;
    pf::check_filter_ids(filters, reserved, "orders", errors);
    return errors;
  };
  // A leading underscore and capitals are allowed.
  EXPECT_TRUE(errors_of(R"(["region", "warehouse_id", "_x", "Order2"])").empty());
  // Names clash with reserved ids after the underscore-to-hyphen step, as "dropdown_panel" gives
  // "filter-dropdown-panel".
  EXPECT_EQ(errors_of(R"(["status", "dropdown_panel"])"),
            (Texts{"dataFilters name 'status' of page 'orders' gives the element id 'filter-status', which the page "
                   "already uses",
                   "dataFilters name 'dropdown_panel' of page 'orders' gives the element id 'filter-dropdown-panel', "
                   "which the page already uses"}));
  // "order__date" raises no error. Three "order_date" entries give two errors, one for each repeat
  // after the first.
  EXPECT_EQ(errors_of(R"(["order_date", "order__date", "order_date", "order_date"])"),
            (Texts{"dataFilters names 'order_date' and 'order_date' of page 'orders' give the same element id "
                   "'filter-order-date'",
                   "dataFilters names 'order_date' and 'order_date' of page 'orders' give the same element id "
                   "'filter-order-date'"}));
  // A hyphen, a leading digit, an empty name, a space and a non-ASCII letter each give one error.
  const Texts refused = errors_of(R"(["order-date", "2nd", "", "a b", "é"])");
  ASSERT_EQ(refused.size(), 5u);
  EXPECT_EQ(refused[0],
            "dataFilters name 'order-date' of page 'orders' must be letters, digits and underscores, not "
            "starting with a digit");
  EXPECT_NE(refused[2].find("name '' of page"), std::string::npos);

  // Without reserved ids only the names and repeats count.
  Texts errors;
  const JsonValue status = pf::data_filter_object(parse(R"({"name": "status", "field": "s"})"));
  // With no reserved ids, "status" passes; std::span wraps the single filter object.
  pf::check_filter_ids(std::span(&status, 1), {}, "orders", errors);
  EXPECT_TRUE(errors.empty());
}

}  // namespace
}  // namespace mivora
