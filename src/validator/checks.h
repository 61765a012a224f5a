#pragma once

// The individual checks under validate_payload, exposed for tests and for the few callers
// that need one of them alone. Each returns its messages; none fails.

#include <map>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "json/json_value.h"
#include "validator/check_support.h"
#include "validator/validation_result.h"

namespace mivora {

// ---- Application ----
std::vector<std::string> validate_app_config(const JsonValue& payload);
CheckMessages validate_live_sync(const JsonValue& payload);
CheckMessages validate_homepage(const JsonValue& payload, ValidationScope scope);
std::vector<std::string> validate_scope(const JsonValue& payload, ValidationScope scope, std::string_view page_id);
// An app that signs in through its plugin's own login (`auth`) and also carries an enabled
// login overlay (`embeddedAuth`) would bounce visitors between two login pages: one error.
std::vector<std::string> validate_sign_in(const JsonValue& payload);
// appConfig.apiBaseUrl, which the generated scripts take as a text: "appConfig.apiBaseUrl
// must be a string, got {kind}" for a truthy non-text.
std::vector<std::string> validate_app_texts(const JsonValue& payload);
// A truthy appConfig.plugin that is not a text, which no plugin is found by:
// "appConfig.plugin must be a string, got {kind}".
std::vector<std::string> validate_app_member_kinds(const JsonValue& payload);
// The sign-in settings of an `auth` block, which the plugins write into the generated config
// script, in this order.
inline constexpr std::string_view AUTH_SETTINGS[] = {"appCode", "authApiUrl", "idleTimeoutMinutes"};
// The settings of `auth` (an object) present with a value nobody can sign in with, in
// AUTH_SETTINGS order: "auth.appCode must be a non-empty string", "auth.authApiUrl must be a
// non-empty string", "auth.idleTimeoutMinutes must be a non-negative number". Missing ones
// are asked for by the plugins that write a login.
std::vector<std::string> unusable_auth_settings(const JsonValue& auth);
// An `auth` member that is not an object ("auth must be an object, got {kind}"), else the
// unusable_auth_settings of it. Nothing without `auth`.
std::vector<std::string> validate_auth_block(const JsonValue& payload);

// ---- Navigation ----
// The entry checks on `navigation` itself, then the items. Nothing when absent or null.
CheckMessages validate_navigation(const JsonValue& payload, ValidationScope scope);
void validate_nav_items(const JsonArray& items, const std::set<std::string>& page_ids, int depth,
                        const std::string& path, std::vector<std::string>& errors, std::vector<std::string>& warnings,
                        ValidationScope scope);

// ---- Pages ----
CheckMessages validate_pages(const JsonValue& payload);
// One warning per pageId that more than one page uses (their output files collide).
std::vector<std::string> duplicate_page_id_warnings(const JsonValue& payload);

// First written form of each group label, keyed by its lower-case form.
using GroupForms = std::map<std::string, std::string>;
using CaseClashes = std::vector<std::pair<std::string, std::string>>;  // (written, first seen)
std::vector<std::string> validate_page_group(const JsonValue& page, const std::string& label, GroupForms& forms,
                                             CaseClashes& clashes);
std::vector<std::string> validate_display_field(const JsonValue& page, const std::string& label);

// ---- Fields of a CRUD page (messages without the page label) ----
CheckMessages validate_crud_fields(const JsonValue& page);
// `type` is the field's `type` when a string, else nullptr.
std::vector<std::string> validate_idgen_default(const JsonValue& field, const std::string& name,
                                                const std::string* type);
std::vector<std::string> reserve_field_names(const JsonArray& fields);

// ---- Sections of a CRUD page ----
std::vector<std::string> validate_field_rows(const JsonValue& page);  // without the label
std::vector<std::string> validate_details(const JsonValue& page, const std::string& label);
// Detail lookups that would be sent to the bare API base (no dataSource.url); warnings that
// carry the page label.
std::vector<std::string> validate_detail_lookups(const JsonValue& page, const std::string& label);
CheckMessages validate_workflow_actions(const JsonValue& page, const std::string& label);
std::vector<std::string> validate_field_states(const JsonValue& page, const std::string& label);
// Export filters (`exportFeatures.filters`): no rule yet. This is the place for checks on
// filter names that must be usable as JavaScript identifiers; its messages are errors that
// already carry the page label, appended after the fieldStates errors.
std::vector<std::string> validate_export_filters(const JsonValue& page, const std::string& label);
// Names that become parts of script identifiers and element ids (the primary key, field
// names and tableField, data filter names, detail ids and detail field names): each text
// that is not is_identifier_name() is an error naming the page and the member's path.
std::vector<std::string> validate_script_names(const JsonValue& page, const std::string& label);
// Members of a CRUD page that its pages take as texts (pageId, pageTitle, pageSubject,
// pageIcon, primaryKey, displayField, apiPath, the names and labels of fields and detail
// fields, detail ids, data filter names and fields): "[{label}] {path} must be a string, got
// {kind}" for each present non-text (null included).
std::vector<std::string> validate_page_texts(const JsonValue& page, const std::string& label);
// A truthy `textCase` outside VALID_TEXT_CASES, on a field or a detail field, changes nothing
// on the pages (no script, no style): a warning naming the page, field, value and the words
// the pages know, so a near miss such as "upper" does not pass unnoticed.
std::vector<std::string> validate_text_cases(const JsonValue& page, const std::string& label);
// Members of a CRUD page that its pages loop over or look into, of another kind: `fields`
// not an array (null included); `headerMenu`, an item's `children` or
// features.statusFilter.options neither an array nor null; their elements not objects; a
// menu item's type, label, icon, href or onclick not a text (null included); the value or
// text of a status or data filter option null, a list or an object. "[{label}] {path} must be
// {kind}, got {kind}" for each.
std::vector<std::string> validate_page_member_kinds(const JsonValue& page, const std::string& label);
// False, with "[{label}] pageType must be a string, got {kind}", for a present pageType
// (null included) that is not a text: which checks and pages apply is unknown.
bool page_type_is_text(const JsonValue& page, const std::string& label, std::vector<std::string>& errors);

// ---- Dashboard pages ----
CheckMessages validate_dashboard_page(const JsonValue& page, const std::string& label);
// Where each widgetId was first defined on the page: widgetId -> widget label.
using WidgetIdRegister = std::map<std::string, std::string>;
CheckMessages validate_widget(const JsonValue& widget, const std::string& label,
                              const std::set<std::string>& data_source_names, WidgetIdRegister& widget_ids);

}  // namespace mivora
