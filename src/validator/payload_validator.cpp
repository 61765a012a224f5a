/*
 * Runs every check of a payload and gathers their messages into one result. validate_payload calls
 * the app config, app text and app kind checks, then live sync, auth, sign-in, all pages,
 * duplicate page ids, navigation, homepage and scope, appending errors and warnings in that order.
 * The scope decides how references to pages missing from the payload count: as warnings in form
 * scope, as errors otherwise. A form scope also needs a page_id found among the pages. The helpers
 * read pages through pages_array, which gives null when pages is absent or not an array.
 */
#include "validator/payload_validator.h"

#include <fmt/format.h>

#include "core/unicode_text.h"
#include "validator/checks.h"
#include "validator/vocabulary.h"

namespace mivora {

namespace {

// "… must be an integer between {min} and {max}, got {integer or kind}".
std::string out_of_range_detail(const JsonValue& v) {
  // An integer shows its own text; anything else, such as a string or a fraction, shows its JSON
  // kind name.
  return v.is_integer() ? integer_text(v) : std::string(json_type_name(v));
}

const JsonArray* pages_array(const JsonValue& payload) {
  const JsonValue* pages = member(payload, "pages");
  return pages ? pages->get_array() : nullptr;
}

}  // namespace

std::vector<std::string> validate_app_config(const JsonValue& payload) {
  std::vector<std::string> errors;
  const JsonValue* app = member(payload, "appConfig");
  if (app == nullptr) {
    errors.emplace_back("appConfig is not defined in the payload");
    return errors;
  }
  // Required members are checked before the kind of appConfig is known; the optional checks below
  // run only for an object.
  for (std::string_view name : REQUIRED_APP_CONFIG_FIELDS)
    if (!truthy_member(*app, name)) errors.push_back(fmt::format("appConfig.{} must be provided", name));
  if (!app->is_object()) return errors;

  const JsonValue* number_format = member(*app, "numberFormat");
  // numberFormat is optional, and null counts as absent. When present it must be an object, and
  // its decimalPlaces, likewise optional, must be an integer within DECIMAL_PLACES_RANGE.
  if (!absent_or_null(number_format)) {
    if (!number_format->is_object()) {
      errors.push_back(fmt::format("appConfig.numberFormat must be an object when provided, got {}",
                                   json_type_name(*number_format)));
    } else {
      const JsonValue* places = member(*number_format, "decimalPlaces");
      if (!absent_or_null(places) && !integer_in_range(*places, DECIMAL_PLACES_RANGE.min, DECIMAL_PLACES_RANGE.max))
        errors.push_back(
            fmt::format("appConfig.numberFormat.decimalPlaces must be an integer between {} and {}, got {}",
                        DECIMAL_PLACES_RANGE.min, DECIMAL_PLACES_RANGE.max, out_of_range_detail(*places)));
    }
  }

  const JsonValue* port = member(*app, "port");
  // port follows the same rule: absent or null passes, and anything else must be an integer within
  // PORT_RANGE.
  if (!absent_or_null(port) && !integer_in_range(*port, PORT_RANGE.min, PORT_RANGE.max))
    errors.push_back(fmt::format("appConfig.port must be an integer between {} and {}, got {}", PORT_RANGE.min,
                                 PORT_RANGE.max, out_of_range_detail(*port)));
  return errors;
}

std::vector<std::string> live_sync_page_labels(const JsonValue& payload) {
  std::vector<std::string> labels;
  const JsonArray* pages = pages_array(payload);
  if (!pages) return labels;
  for (std::size_t i = 0; i < pages->size(); ++i) {
    const JsonValue& page = (*pages)[i];
    const JsonValue* features = member(page, "features");
    const JsonValue* enabled = features ? member(*features, "enableLiveSync") : nullptr;
    // Only a JSON true enables live sync; a string "true" or the number 1 does not.
    if (enabled && enabled->is_bool() && enabled->as_bool()) labels.push_back(page_label(page, i));
  }
  return labels;
}

CheckMessages validate_live_sync(const JsonValue& payload) {
  CheckMessages out;
  const std::vector<std::string> labels = live_sync_page_labels(payload);
  const JsonValue* live_sync = member(payload, "liveSync");
  // Without a truthy liveSync block, each enabling page gets an error and the block's own checks
  // are skipped; with no enabling page, this reports nothing.
  if (!truthy(live_sync)) {
    for (const auto& label : labels)
      out.errors.push_back(
          fmt::format("[{}] features.enableLiveSync is true but top-level 'liveSync' block is not defined", label));
    return out;
  }

  const JsonValue* url = member(*live_sync, "url");
  if (is_non_empty_string(url)) {
    const std::string& text = url->as_string();
    if (!text.starts_with("ws://") && !text.starts_with("wss://"))
      out.errors.push_back(fmt::format("liveSync.url must start with 'ws://' or 'wss://', got: '{}'", text));
  } else {
    out.errors.emplace_back("liveSync.url must be a non-empty string");
  }
  if (!is_non_empty_string(member(*live_sync, "apiKey")))
    out.errors.emplace_back("liveSync.apiKey must be a non-empty string");
  // A block that no page uses is only warned about.
  if (labels.empty())
    out.warnings.emplace_back("liveSync block is defined but no page has features.enableLiveSync enabled");
  return out;
}

CheckMessages validate_homepage(const JsonValue& payload, ValidationScope scope) {
  CheckMessages out;
  const JsonValue* homepage = member(payload, "homepage");
  if (absent_or_null(homepage)) return out;
  // A present homepage must be a text with more than blank characters; otherwise it gets one error
  // and no lookup.
  if (!homepage->is_string() || is_blank(homepage->as_string())) {
    out.errors.emplace_back("homepage must be a non-empty string (pageRef) when provided");
    return out;
  }
  const std::string& ref = homepage->as_string();

  const JsonValue* target = nullptr;
  if (const JsonArray* pages = pages_array(payload)) {
    // The target is the first object page whose pageId equals the reference exactly.
    for (const JsonValue& page : *pages) {
      const std::string* id = string_member(page, "pageId");
      if (page.is_object() && id && *id == ref) {
        target = &page;
        break;
      }
    }
  }
  if (target == nullptr) {
    // As for navigation, a missing page is only a warning in form scope, since it may be generated
    // in a later session; in other scopes it is an error.
    if (scope == ValidationScope::Form)
      out.warnings.push_back(
          fmt::format("homepage '{}' does not match any pageId in 'pages'. It will resolve at runtime if the "
                      "page is generated later in a separate session.",
                      ref));
    else
      out.errors.push_back(
          fmt::format("homepage '{}' does not match any pageId in 'pages'. Add the page or fix the reference.", ref));
    return out;
  }

  const std::string* page_type = string_member(*target, "pageType");
  // A target without a pageType counts as crud, the same default that validate_pages uses.
  const std::string type = page_type ? *page_type : std::string("crud");
  if (type != "crud" && type != "dashboard")
    out.errors.push_back(
        fmt::format("homepage '{}' references a page with unsupported pageType '{}'. Supported types: {}.", ref, type,
                    join_words(VALID_PAGE_TYPES)));
  return out;
}

std::vector<std::string> validate_scope(const JsonValue& payload, ValidationScope scope, std::string_view page_id) {
  std::vector<std::string> errors;
  switch (scope) {
    case ValidationScope::App: break;
    case ValidationScope::Form: {
      // An empty page_id is refused before any lookup.
      if (page_id.empty()) {
        errors.emplace_back("page_id must be provided when scope is 'form'");
        break;
      }
      std::vector<std::string_view> ids;
      if (const JsonArray* pages = pages_array(payload)) {
        for (const JsonValue& page : *pages) {
          const std::string* id = page.is_object() ? string_member(page, "pageId") : nullptr;
          // A page without a text pageId still takes a place in the list as an empty entry, so the
          // listed ids keep the pages' order.
          ids.push_back(id ? std::string_view(*id) : std::string_view());
        }
      }
      bool found = false;
      for (auto id : ids) found = found || id == page_id;
      if (!found)
        errors.push_back(
            fmt::format("page_id '{}' is not found in the payload. Available page IDs: {}", page_id, join_words(ids)));
      break;
    }
    // These scopes are named but refused here, so the payload check accepts only app and form.
    case ValidationScope::Datatable:
    case ValidationScope::Shared:
      errors.push_back(fmt::format("scope is invalid: '{}'. Use 'app' or 'form'", validation_scope_name(scope)));
      break;
  }
  return errors;
}

ValidationResult validate_payload(const JsonValue& payload, ValidationScope scope, std::string_view page_id) {
  std::vector<std::string> errors = validate_app_config(payload);
  for (auto& e : validate_app_texts(payload)) errors.push_back(std::move(e));
  for (auto& e : validate_app_member_kinds(payload)) errors.push_back(std::move(e));
  std::vector<std::string> warnings;
  auto take = [&](CheckMessages&& m) {
    for (auto& e : m.errors) errors.push_back(std::move(e));
    for (auto& w : m.warnings) warnings.push_back(std::move(w));
  };

  // Live sync, navigation and homepage need an object payload; the auth, sign-in and page checks
  // are called whatever the payload's kind.
  if (payload.is_object()) take(validate_live_sync(payload));
  for (auto& e : validate_auth_block(payload)) errors.push_back(std::move(e));
  for (auto& e : validate_sign_in(payload)) errors.push_back(std::move(e));

  // Every page is checked whatever the scope: the pages of one payload share one output.
  take(validate_pages(payload));
  // Pages that share a pageId overwrite each other's files; this belongs with the page
  // checks, after every page's own messages and the pageGroup notes.
  for (auto& w : duplicate_page_id_warnings(payload)) warnings.push_back(std::move(w));

  if (payload.is_object()) {
    take(validate_navigation(payload, scope));
    take(validate_homepage(payload, scope));
  }
  // The scope check runs last, so its errors follow every other message.
  for (auto& e : validate_scope(payload, scope, page_id)) errors.push_back(std::move(e));
  return ValidationResult::from(std::move(errors), std::move(warnings));
}

}  // namespace mivora
