#pragma once

// Keeping an installed login overlay across a later generation.
//
// A plugin regenerating a protected project writes its pages without the guard tag, and a
// plugin with a login page of its own writes it over the overlay's login.html. So the
// overlay's files are saved before the plugin runs and written back after it, and every page
// the run wrote gets the guard tag. Nothing here prints; a failed write is the output
// writer's I/O error.

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "core/expected.h"
#include "json/json_value.h"
#include "output/output_error.h"

namespace mivora::overlay {

// One saved overlay file: where it lives and its bytes, uninterpreted.
struct AuthArtifactSnapshot {
  std::filesystem::path path;
  std::string bytes;
};

// Whether the payload says the overlay is installed: its `embeddedAuth` is an object whose
// `enabled` is the JSON boolean true. A string "true", a number or any other shape is not.
bool embedded_auth_enabled(const JsonValue& payload);

// The overlay files present in `output_dir`, in the order of AUTH_ARTIFACT_FILES. A file
// that cannot be read (missing, a folder, no permission) is left out without a word.
std::vector<AuthArtifactSnapshot> snapshot_auth_artifacts(const std::filesystem::path& output_dir);

// Writes every saved file back in place (created or truncated; nothing archived, no folder
// made). The first failed write stops it with an I/O error naming that path.
Expected<Unit, OutputError> restore_auth_artifacts(const std::vector<AuthArtifactSnapshot>& snapshot);

// Whether a written relative path is a page to guard: it has an html extension as
// has_html_extension reads one (so neither "html" nor ".html" alone is a page, as at install
// time), and its last segment is not the overlay's own "login.html" or "signup.html" (exact
// names).
bool is_generated_page(std::string_view relative);

// Puts the guard tag into every page among `written` (relative to `output_dir`, in order).
// A page that cannot be read as UTF-8 text is passed over, one that is guarded already left
// as it is. The first failed write stops it with an I/O error naming that page.
Expected<Unit, OutputError> guard_generated_pages(const std::filesystem::path& output_dir,
                                                  const std::vector<std::string>& written);

}  // namespace mivora::overlay
