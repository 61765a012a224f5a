#include "plugins/builtin/shared/auth_settings.h"

#include <string_view>

#include <fmt/format.h>

namespace mivora::auth_settings {

namespace {

bool is_non_empty_string(const JsonValue& v) { return v.is_string() && !v.as_string().empty(); }

bool is_non_negative_number(const JsonValue& v) { return v.is_number() && v.number_as_double() >= 0; }

struct Setting {
  std::string_view name;
  bool (*usable)(const JsonValue&);
  std::string_view expected;
};

constexpr Setting SETTINGS[] = {
    {"appCode", is_non_empty_string, "a non-empty string"},
    {"authApiUrl", is_non_empty_string, "a non-empty string"},
    {"idleTimeoutMinutes", is_non_negative_number, "a non-negative number"},
};

}  // namespace

void check_auth_settings(const JsonValue& payload, std::vector<std::string>& errors) {
  const JsonValue* auth = payload.get("auth");
  if (!auth) return;
  for (const Setting& setting : SETTINGS)
    if (!auth->get(setting.name))
      errors.push_back(fmt::format("auth.{} is required when auth is enabled", setting.name));
  for (const Setting& setting : SETTINGS) {
    const JsonValue* value = auth->get(setting.name);
    if (value && !setting.usable(*value))
      errors.push_back(fmt::format("auth.{} must be {}", setting.name, setting.expected));
  }
}

}  // namespace mivora::auth_settings
