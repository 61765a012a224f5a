#include <fmt/format.h>

#include <iterator>
#include <string>
#include <vector>

#include "validator/checks.h"
#include "validator/vocabulary.h"

namespace mivora {

namespace {

bool is_non_empty_string(const JsonValue& v) { return v.is_string() && !v.as_string().empty(); }

bool is_non_negative_number(const JsonValue& v) { return v.is_number() && v.number_as_double() >= 0; }

// What each of AUTH_SETTINGS must hold for a login to work, in that order.
struct SettingRule {
  std::string_view name;
  bool (*usable)(const JsonValue&);
  std::string_view expected;
};

constexpr SettingRule SETTING_RULES[] = {
    {"appCode", is_non_empty_string, "a non-empty string"},
    {"authApiUrl", is_non_empty_string, "a non-empty string"},
    {"idleTimeoutMinutes", is_non_negative_number, "a non-negative number"},
};
static_assert(std::size(SETTING_RULES) == std::size(AUTH_SETTINGS));

}  // namespace

std::vector<std::string> unusable_auth_settings(const JsonValue& auth) {
  std::vector<std::string> errors;
  for (const SettingRule& rule : SETTING_RULES) {
    const JsonValue* value = member(auth, rule.name);
    if (value && !rule.usable(*value)) errors.push_back(fmt::format("auth.{} must be {}", rule.name, rule.expected));
  }
  return errors;
}

std::vector<std::string> validate_auth_block(const JsonValue& payload) {
  const JsonValue* auth = member(payload, "auth");
  if (!auth) return {};
  // The block turns the plugins' own login on by its presence, whatever its value.
  if (!auth->is_object()) return {fmt::format("auth must be an object, got {}", json_type_name(*auth))};
  return unusable_auth_settings(*auth);
}

std::vector<std::string> validate_sign_in(const JsonValue& payload) {
  // `auth` counts by its presence (the plugins then write their own login page and guard);
  // the overlay counts as installed only with the boolean true, as generation reads it.
  if (!has_member(payload, "auth") || !true_member(member_or_null(payload, "embeddedAuth"), "enabled")) return {};
  return {
      "auth and embeddedAuth.enabled must not be set together: the app signs in through the plugin's own login "
      "page, and the embedded login overlay would send visitors back and forth between the two login pages. Remove "
      "the overlay (auth --remove) or the 'auth' block"};
}

}  // namespace mivora
