#include <fmt/format.h>

#include <string>
#include <vector>

#include "validator/checks.h"
#include "validator/vocabulary.h"

namespace mivora {

namespace {

bool usable_setting(std::string_view name, const JsonValue& value) {
  if (name == "idleTimeoutMinutes") return value.is_number() && value.number_as_double() >= 0;
  return value.is_string() && !value.as_string().empty();
}

}  // namespace

std::vector<std::string> unusable_auth_settings(const JsonValue& auth) {
  std::vector<std::string> errors;
  for (std::string_view name : AUTH_SETTINGS) {
    const JsonValue* value = member(auth, name);
    if (value && !usable_setting(name, *value))
      errors.push_back(fmt::format("auth.{} must be {}", name,
                                   name == "idleTimeoutMinutes" ? "a non-negative number" : "a non-empty string"));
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
