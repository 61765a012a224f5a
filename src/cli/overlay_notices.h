#pragma once

// What `generate` and `init` tell of a project's login overlay: the WARNING that a protected
// project lacks the overlay's files, and init's refusal to start an application with a login
// of its own over an installed overlay. Both name the `auth` command that puts things right.

#include <filesystem>
#include <string>
#include <vector>

#include "project/overlay_keeping.h"

namespace mivora::cli {

// The `auth` command (`action`: "--create" or "--remove") for the project in `output`, as
// the user would type it: "mivora-dedadiza auth --create --project shop", with
// "--frontend-path" when the folder above is not the default one, each path quoted for the
// shell when it needs it.
std::string auth_command_for(const std::filesystem::path& output, const char* action);

// "WARNING: ..." for a run that kept the overlay of `output` while `missing` of its files
// are not there: the pages then load a guard script that is missing (and stay open), or send
// visitors to overlay pages that are missing. Names the files and the command that installs
// them.
std::string missing_overlay_warning(const std::filesystem::path& output, const std::vector<std::string>& missing);

// The refusal (after "ERROR: ") of an init that would write the plugin's own login into
// `output`, which has the overlay installed. It offers --no-auth, and removing the overlay
// only when that does not open other projects: a `marker` shared with the front end's other
// projects protects them too.
std::string own_login_over_overlay_refusal(const std::filesystem::path& output, const project::ProjectMarker& marker);

// The same for a generation from a payload with its own login (`auth`) into `output`, which
// holds the overlay's files.
std::string payload_login_over_overlay_refusal(const std::filesystem::path& output,
                                               const project::ProjectMarker& marker);

}  // namespace mivora::cli
