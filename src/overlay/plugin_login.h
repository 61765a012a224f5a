#pragma once

// Whether a project already signs in through its plugin's own login page (vanilla-js-auth and
// vanilla-js-custom with `auth` in the payload: js/auth.js and a login.html of their own).
// The login overlay must not go into such a project: each guard looks for its own session
// and sends the visitor to its own login page, so the two login pages would hand the visitor
// back and forth for ever.

#include <filesystem>
#include <string_view>

#include "core/expected.h"
#include "overlay/auth_marker.h"

namespace mivora::overlay {

// Fails with the refusal of `auth --create` for `project` when `config` (the app-config.json
// the install reads, as read under its locks) has a top-level `auth`, or `target` holds the
// plugin's js/auth.js. A file that cannot be looked at decides nothing: a status of
// js/auth.js that cannot be read fails with "I/O error at '{path}': {reason}".
Expected<Unit, std::string> refuse_plugin_login(const AppConfigFile& config, const std::filesystem::path& target,
                                                std::string_view project);

}  // namespace mivora::overlay
