#pragma once

// What the list pages of the built-in plugins build the same way from a payload page: the
// page lookup of single-page runs, the API key of the generated front end, the record lock
// and its notice, the status filter, the read-only statuses of a workflow page, the data
// filters, and the check that the filters' element ids do not clash. Pure functions of JSON
// values: missing or ill-typed settings take their defaults, nothing fails.
//
// A page switch (`enableStatusFilter`, `enableDistributedLock`, ...) counts as on only when
// it is the JSON boolean true: the text "true" or the number 1 are payload mistakes, and
// guessing would hide them.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "json/json_value.h"

namespace mivora::page_features {

// The first element of `pages` that is an object whose `pageId` is text equal to `page_id`
// (exact, case-sensitive); elements of another shape are passed over. nullptr when none.
const JsonValue* find_page_by_id(std::span<const JsonValue> pages, std::string_view page_id);

// The key the generated front end sends as `x-api-key` and to the live-sync socket: the
// `apiKey` of `appConfig` when it is a non-empty text, else the `apiKey` of `liveSync` when it
// is text, else empty.
std::string resolve_api_key(const JsonValue& payload);

// Whether a page context holds its own copies of the parts of the payload that every page
// shows (appConfig, the page itself, the sidebar model, ...), or nulls in their places for a
// caller that supplies them converted once per run (json_context_to_template_value).
enum class PayloadCopies { Made, LeftOut };

// Whether the generated front end signs users in: the payload has an `auth` member, whatever
// its value (null and false included).
bool has_auth(const JsonValue& payload);

// The permissions the generated pages are given: with auth, the payload's `permissions`
// whatever its kind (an empty object when it has none); without auth, an empty object.
const JsonValue& visible_permissions(const JsonValue& payload);

// A page's entry of the visible permissions: a copy of the member named exactly by `page_id`
// when they are an object holding one, else an empty object.
JsonValue page_permissions(const JsonValue& payload, std::string_view page_id);

// Whether the page asks for the export dialogs: `exportFeatures` is an object with members
// (`true` or {} does not ask).
bool has_export_settings(const JsonValue& page);

// --- Record lock -------------------------------------------------------------------------

// The lock lifetime when the settings give none that is usable.
inline constexpr std::uint64_t DEFAULT_LOCK_TTL = 300;

// The `ttl` of the lock settings when it is a whole JSON number from 0 up (no fraction, no
// exponent, within 64 bits), else DEFAULT_LOCK_TTL.
std::uint64_t lock_ttl_seconds(const JsonValue& settings);

// The lifetime as the lock notice words it: "{n} second(s)" below a minute, else
// "{n} minute(s)" in whole minutes (0 second, 1 second, 45 seconds, 1 minute, 2 minutes).
std::string lock_duration_text(std::uint64_t ttl_seconds);

// The texts of the page a lock falls back to: its `pageId`, `primaryKey` and `apiPath`,
// each "" when absent or not text.
struct LockPage {
  std::string page_id;
  std::string primary_key;
  std::string api_path;
};

// The record lock of `distributedLock` settings (of any kind; members are read only from an
// object): resource (else the page's apiPath), keyField (else its primaryKey), ttl,
// ownerPrefix (else its pageId), infoMessage (a non-empty text with every "{ttl}" replaced by
// the duration text, else "").
JsonValue lock_object(const JsonValue& settings, const LockPage& page);

// The lock of a page's detail rows: resource and keyField of `detailLock`, "" by default;
// nothing falls back to the page.
JsonValue detail_lock_object(const JsonValue& detail_lock);

// A page's two lock values, JSON null when there is none: the record lock when
// `features.enableDistributedLock` is on, and the detail lock when, besides, the lock
// settings hold a `detailLock` member (of any kind) and the page has at least one detail.
struct RecordLocks {
  JsonValue distributed_lock;
  JsonValue detail_lock;
};
RecordLocks build_record_locks(const JsonValue& page, const LockPage& keys);

// --- Status filter and read-only statuses ------------------------------------------------

// Whether the status filter object carries `display` (where the page shows the filter).
enum class StatusDisplay { Omitted, Included };

// The status filter of `statusFilter` settings (of any kind): field ("is_active"), label
// ("Status"), width (copied, else null), display ("inline"; only when Included), options
// (copied whatever their kind, else Active "true" and Inactive "false", as texts).
JsonValue status_filter_object(const JsonValue& source, StatusDisplay display);

// The ReadonlyStatusConfig the list columns take for a page with workflow actions (a
// non-empty `workflowActions` array), nothing for any other page: `status_field` is the text
// `workflow.statusField` (else "status"), `readonly_statuses` the texts that the
// `fieldStates` entries in state "readonly" list under `when.{status_field}`, without
// duplicates, in ascending byte order.
std::optional<JsonValue> build_readonly_status_config(const JsonValue& page);

// --- Data filters ------------------------------------------------------------------------

// "filter-" and the filter's name with every "_" made "-": the element id of its control.
std::string filter_html_id(std::string_view name);

// Whether a `dataFilters` element makes a filter: an object with a text `name` and a text
// `field` (either may be empty).
bool is_usable_data_filter(const JsonValue& definition);

// The filter object of a usable definition: name, field, label (else the name), html_id,
// width (copied, else null), then dataSource (copied, else an empty object), filterType
// ("date", "dateRange" or "monthYear" when `dataSource.type` is exactly that, else "select")
// and the ids and date format of its kind (html_id_month and html_id_year; html_id_from and
// html_id_to; flatpickrAltFormat "Y-m-d" or "d/m/Y" for the two date kinds).
// `display` is either the definition's own text (null without one), placed right after
// width, or, when the caller places the filter itself, `placed_display`, as the last member.
JsonValue data_filter_object(const JsonValue& definition,
                             std::optional<std::string_view> placed_display = std::nullopt);

// Each filter's name becomes part of script identifiers and its `html_id` an element id.
// Appends an error for a name that cannot stand in an identifier, for an id the page already
// gives another element (`reserved_ids`), and for a second filter with the same id. `filters`
// are filter objects (with `name` and `html_id`); `page_label` names the page.
void check_filter_ids(std::span<const JsonValue> filters, std::span<const std::string_view> reserved_ids,
                      std::string_view page_label, std::vector<std::string>& errors);

}  // namespace mivora::page_features
