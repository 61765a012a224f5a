#include <string>
#include <vector>

#include "validator/checks.h"

namespace mivora {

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
