#pragma once

// Removing the login overlay from a project (`auth --remove`): the `embeddedAuth` marker is
// dropped from app-config.json, the guard tag is taken out of every guarded page and the
// overlay's files are deleted, in that order (the reverse of installing it). Unless forced,
// it first shows what it will do and asks.
//
// Everything is worked out before the first change; the first error ends the run and takes
// back every change made before it, so a failed run leaves the project as it found it.

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "core/expected.h"

namespace mivora::overlay {

struct AuthRemoveOptions {
  std::string frontend_path;  // the target is <frontend_path>/<project>
  bool force = false;         // remove without showing the plan and asking
};

// How the removal asks before it changes anything.
struct RemovalQuestion {
  // Whether a question can be asked at all (standard input is a terminal).
  std::function<bool()> can_ask;
  // The yes/no question, default no; the error is the input's failure.
  std::function<Expected<bool, std::string>(std::string_view question)> ask;
};

enum class RemovalOutcome {
  NotInstalled,  // nothing of the overlay found; a notice says so
  Refused,       // not forced and no way to ask; the ERROR line is printed
  Cancelled,     // the answer was no; a notice says so
  Removed,       // done; the report box is printed
};

// Whether a login.html or signup.html text is the overlay's own page: it loads the guard
// script and talks to the overlay's "/kvq_auth/" routes. The plugins' login pages and the
// user's own pages of those names are not, and removal leaves them alone.
bool written_by_overlay(std::string_view page_text);

// The overlay files present in `target`, in the order of AUTH_ARTIFACT_FILES: js/kvq_auth.js
// when it is a regular file, login.html and signup.html only when they are the overlay's own.
// A file whose status cannot be read, or a page that cannot be read to tell whose it is,
// fails with "failed to read '{name}': {reason}": it might be the overlay's.
Expected<std::vector<std::string>, std::string> existing_auth_artifacts(const std::filesystem::path& target);

// Removes the overlay of `project` (trimmed and checked by the caller). The error is the
// message to show after "ERROR: ".
Expected<RemovalOutcome, std::string> remove_auth_overlay(const AuthRemoveOptions& options, std::string_view project,
                                                          const RemovalQuestion& question);

}  // namespace mivora::overlay
