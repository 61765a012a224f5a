#include "plugins/builtin/shared/auth_settings.h"

#include <string_view>

#include <fmt/format.h>

#include "validator/checks.h"

namespace mivora::auth_settings {

void check_auth_settings(const JsonValue& payload, std::vector<std::string>& errors) {
  const JsonValue* auth = payload.get("auth");
  if (!auth) return;
  for (std::string_view name : AUTH_SETTINGS)
    if (!auth->get(name)) errors.push_back(fmt::format("auth.{} is required when auth is enabled", name));
  // The values themselves are the payload validator's rule, which `validate` applies too.
  for (auto& error : unusable_auth_settings(*auth)) errors.push_back(std::move(error));
}

}  // namespace mivora::auth_settings
