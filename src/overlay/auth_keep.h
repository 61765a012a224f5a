#pragma once

// Keeping an installed login overlay across a later generation.
//
// A plugin regenerating a protected project writes its pages without the guard tag, and a
// plugin with a login page of its own would write it over the overlay's login.html. So,
// while the generation runs, every file it writes into the project passes a rule first: a
// page gets the guard tag before it is written, and the overlay's files found before the run
// are left as they are. No page of the project is ever on disk without its guard, not even
// between two passes or after a killed run. Nothing here prints.

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "core/expected.h"
#include "json/json_value.h"
#include "output/write_rule.h"

namespace mivora::overlay {

// One saved overlay file: its name among AUTH_ARTIFACT_FILES, where it lives and its bytes,
// uninterpreted.
struct AuthArtifactSnapshot {
  std::string name;
  std::filesystem::path path;
  std::string bytes;
};

// Whether the payload says the overlay is installed: its `embeddedAuth` is an object whose
// `enabled` is the JSON boolean true. A string "true", a number or any other shape is not.
bool embedded_auth_enabled(const JsonValue& payload);

// The overlay files present in `output_dir` as regular files, in the order of
// AUTH_ARTIFACT_FILES. Anything else at a name (nothing, a folder, a link, a named pipe), or
// a file where a folder on its way goes, is no overlay file and is left out. A file that is there but cannot be read
// (or is bigger than any page) fails the snapshot with "failed to read '{path}': {reason}", and so does a name whose
// status cannot be read: taken for absent, the file would lose its protection from the run's writes.
Expected<std::vector<AuthArtifactSnapshot>, std::string> snapshot_auth_artifacts(
    const std::filesystem::path& output_dir);

// The names of AUTH_ARTIFACT_FILES that `snapshot` lacks, in that order.
std::vector<std::string> missing_auth_artifacts(const std::vector<AuthArtifactSnapshot>& snapshot);

// Whether a written relative path is a page to guard: it has an html extension as
// has_html_extension reads one (so neither "html" nor ".html" alone is a page, as at install
// time), and its last segment is not the overlay's own "login.html" or "signup.html" (exact
// names).
bool is_generated_page(std::string_view relative);

// The rule for the writes of a generation over a project with the overlay installed: a
// file of `snapshot` is kept as it is (the write counts as done), a page (is_generated_page)
// gets the guard tag put into its text, unless it references the guard script already;
// anything else is written as given.
WriteRule overlay_write_rule(const std::vector<AuthArtifactSnapshot>& snapshot);

}  // namespace mivora::overlay
