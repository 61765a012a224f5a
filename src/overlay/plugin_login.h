#pragma once

// Whether a project already signs in through its plugin's own login page (vanilla-js-auth and
// vanilla-js-custom with `auth` in the payload: js/auth.js and a login.html of their own).
// The login overlay must not go into such a project: each guard looks for its own session
// and sends the visitor to its own login page, so the two login pages would hand the visitor
// back and forth for ever.

#include <optional>
#include <string>
#include <string_view>

namespace mivora::overlay {

// The refusal of `auth --create` for `project` under `frontend_path` when the app-config.json
// the install would consult has a top-level `auth`, or the project holds the plugin's
// js/auth.js; nothing otherwise. An app-config.json that cannot be read or parsed counts as
// saying nothing here (the install itself reports it).
std::optional<std::string> plugin_login_refusal(std::string_view frontend_path, std::string_view project);

}  // namespace mivora::overlay
