#pragma once

// The checks of a payload's `auth` block made by the built-in plugins that write a login
// page. The block counts by its presence, whatever its value: with it, the application shell
// is rendered with the block's application code and the session script talks to its
// authentication service, so a block without them (`auth: {}`, `auth: null`) would give a
// front end on which nobody can sign in, and generation would still report success.

#include <string>
#include <vector>

#include "json/json_value.h"

namespace mivora::auth_settings {

// Appends, when `payload` has an `auth` member: first "auth.{member} is required when auth
// is enabled" for each of appCode, authApiUrl and idleTimeoutMinutes that is missing (all
// three when `auth` is not an object), then, in the same member order, for those present
// with an unusable value: "auth.appCode must be a non-empty string", "auth.authApiUrl must
// be a non-empty string", "auth.idleTimeoutMinutes must be a non-negative number".
void check_auth_settings(const JsonValue& payload, std::vector<std::string>& errors);

}  // namespace mivora::auth_settings
