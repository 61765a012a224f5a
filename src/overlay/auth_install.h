#pragma once

// Installing the login overlay into a generated project (`auth --create`): the login page,
// the signup page and the guard script rendered from the embedded templates, the guard tag in
// every application page, the `embeddedAuth` marker in app-config.json and a summary box.
//
// Non-fatal problems print "WARNING: " lines on standard error and the run goes on. What the
// run will change is worked out before the first change; the first error ends the run and
// takes back every change made before it, so a failed run leaves the project as it found it.
// One run at a time per project folder and per folder of an app-config.json (their locks,
// held from before the first file is read until the changes are kept or taken back). A file
// that cannot be looked at or read, and a project that signs in through its plugin's own
// login (plugin_login.h), stop the run before anything is written.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "core/expected.h"
#include "json/json_value.h"
#include "output/file_changes.h"
#include "overlay/install_summary.h"

namespace mivora::overlay {

struct AuthCreateOptions {
  std::string frontend_path;                // the target is <frontend_path>/<project>
  std::optional<std::string> api_base_url;  // replaces the one read from app-config.json
  bool overwrite = false;                   // archive and replace existing overlay files
};

// Installs the overlay for `project` (trimmed and checked by the caller). The error is the
// message to show after "ERROR: ".
Expected<Unit, std::string> install_auth_overlay(const AuthCreateOptions& options, std::string_view project);

// Installs one overlay file `name` (relative, "/"-separated) under `target` as one of
// `changes`: written when no regular file stands there, else left alone (recorded as
// skipped), or with `overwrite` kept under "{name}.archive.NNN" and replaced. The file is
// written whole under a temporary name first, so it is complete or absent, never half
// written. Fails with the output writer's message.
Expected<Unit, std::string> install_auth_artifact(FileChanges& changes, const std::filesystem::path& target,
                                                  std::string_view name, std::string_view content, bool overwrite,
                                                  AuthInstallReport& report);

// The variables of the overlay's templates: PROJECT, API_BASE_URL, APP_NAME (the project with
// its first character upper-cased), GOOGLE_CLIENT_ID ("" for none) and GLOBAL_CSS_HREF.
JsonValue overlay_template_context(std::string_view project, std::string_view api_base_url,
                                   std::string_view google_client_id, std::string_view global_css_href);

}  // namespace mivora::overlay
