#pragma once

// Where the login overlay lives in a project and where it records itself.
//
// The overlay goes into the target folder `<frontend path>/<project>` and marks the project's
// app-config.json with a top-level `embeddedAuth` member. That file is looked for in a fixed
// list of candidate places; the first regular file among them is the one read and marked.

#include <array>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/expected.h"

namespace mivora::overlay {

// The overlay's own files, relative to the target folder, in the order they are installed
// and, later, removed.
inline constexpr std::array<std::string_view, 3> AUTH_ARTIFACT_FILES = {"login.html", "signup.html", "js/kvq_auth.js"};

// Whether a file name is one of the overlay's two pages among them. Exact names: a
// "Login.html" is an application page like any other.
inline constexpr bool is_overlay_page_name(std::string_view name) {
  return name == "login.html" || name == "signup.html";
}

// The member of app-config.json that records an installed overlay, and its route prefix.
inline constexpr std::string_view EMBEDDED_AUTH_KEY = "embeddedAuth";
inline constexpr std::string_view AUTH_ROUTE_PREFIX = "kvq_auth";

// `frontend_path` joined with the project name, nothing normalised.
std::filesystem::path auth_target_dir(std::string_view frontend_path, std::string_view project);

// A path as the overlay's messages show it: every "\" turned into "/" (and bytes that are
// not UTF-8 into U+FFFD), so a report reads the same on every platform.
std::string display_path(const std::filesystem::path& path);

// In this order: <parent of frontend path>/payload/app-config.json (left out when the
// frontend path has no parent: empty, or a bare root), <frontend path>/payload/app-config.json,
// <frontend path>/<project>/payload/app-config.json. A single relative component such as
// "apps" has the empty parent, which gives payload/app-config.json in the working folder.
std::vector<std::filesystem::path> app_config_candidates(std::string_view frontend_path, std::string_view project);

// The first candidate that is a regular file (links followed); a folder of that name is
// passed over. Nothing when no candidate holds one. A candidate whose status cannot be read
// for another reason than its absence might be the file: that fails as regular_file_exists
// does, rather than another candidate, or none, being taken in its place.
Expected<std::optional<std::filesystem::path>, std::string> find_app_config(std::string_view frontend_path,
                                                                            std::string_view project);

// The app-config.json that carries the marker: the one found, else the first candidate (an
// install makes it). An install marks it and a removal looks at it, so both commands always
// mean the same file. Fails as find_app_config does.
Expected<std::filesystem::path, std::string> marked_app_config(std::string_view frontend_path,
                                                               std::string_view project);

// Whether a regular file, or a folder, stands at `path` (links followed). Nothing there
// (path_kind.h) is false; a status that cannot be read is no answer: it fails with
// "I/O error at '{path}': {reason}".
Expected<bool, std::string> regular_file_exists(const std::filesystem::path& path);
Expected<bool, std::string> folder_exists(const std::filesystem::path& path);

}  // namespace mivora::overlay
