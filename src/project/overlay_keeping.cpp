/*
 * Reads, under a run's locks, whether a project's login overlay must be kept. The project's place
 * (frontend path and name) comes from the output folder's last name, the marked app-config.json
 * and its folder come from that place, and the overlay's files come from a snapshot of the output
 * folder. overlay_for_generation chooses between the payload's mark, the marker and the files
 * found. Every failure to read a file or a status becomes a Refused error carrying the overlay
 * module's message.
 */
#include "project/overlay_keeping.h"

#include <algorithm>
#include <system_error>

#include "overlay/auth_marker.h"
#include "overlay/auth_remove.h"
#include "overlay/embedded_auth.h"
#include "project/project_name.h"

namespace mivora::project {

namespace fs = std::filesystem;

namespace {

// "out/" and "out/." name the folder "out".
fs::path without_trailing_separator(fs::path folder) {
  folder = folder.lexically_normal();
  // After normalizing, "out/." and "out/" both end in an empty filename; dropping it leaves "out",
  // whose last name can then be read.
  if (!folder.has_filename() && folder.has_parent_path()) folder = folder.parent_path();
  return folder;
}

// Empty, "." and ".." name no folder of their own, so project_place_of resolves such a name
// against the current folder first.
bool is_plain_name(const fs::path& name) { return !name.empty() && name != "." && name != ".."; }

// A login or signup page of the plugin's own (a project that signs in by itself) is no sign
// of the overlay; its script, or a page it wrote, is.
bool is_the_overlays_own(const overlay::AuthArtifactSnapshot& file) {
  // A file whose name is not one of the overlay's page names counts at once; a page name counts
  // only when written_by_overlay finds its bytes are the overlay's.
  return !overlay::is_overlay_page_name(file.name) || overlay::written_by_overlay(file.bytes);
}

OverlayLook kept_files_of(const fs::path& output_dir) {
  auto files = overlay::snapshot_auth_artifacts(output_dir);
  // A snapshot that cannot be read becomes Refused, in the snapshot's own words.
  if (!files) return unexpected(ProjectError(ProjectError::Refused{std::move(files).error()}));
  // A present optional even when the snapshot found no files: callers that want nothing for an
  // unprotected project decide before calling, or after.
  return std::optional(KeptOverlay{std::move(*files)});
}

ProjectError refused(std::string message) { return ProjectError(ProjectError::Refused{std::move(message)}); }

bool holds_overlays_own_files(const KeptOverlay& overlay) {
  // True when any one file of the snapshot is the overlay's own; an empty snapshot gives false.
  return std::any_of(overlay.files.begin(), overlay.files.end(), is_the_overlays_own);
}

// The app-config.json `auth` marks for the project at `place`.
Expected<fs::path, ProjectError> marked_app_config_of(const ProjectPlace& place) {
  auto path = overlay::marked_app_config(place.frontend_path, place.project);
  if (!path) return unexpected(refused(std::move(path).error()));
  return std::move(*path);
}

}  // namespace

Expected<std::optional<fs::path>, ProjectError> marker_folder_of(const fs::path& output_dir) {
  const std::optional<ProjectPlace> place = project_place_of(output_dir);
  // A folder no project can have has no marker, so there is nothing to lock.
  if (!place) return std::optional<fs::path>();
  auto app_config = marked_app_config_of(*place);
  if (!app_config) return unexpected(std::move(app_config).error());
  // The lock is taken on the folder holding the app-config.json, the folder `auth` locks while it
  // changes that file.
  fs::path folder = app_config->parent_path();
  auto there = overlay::folder_exists(folder);
  if (!there) return unexpected(refused(std::move(there).error()));
  // A marker folder that is not there is nothing to lock, not an error; only a status that cannot
  // be read fails.
  if (!*there) return std::optional<fs::path>();
  return std::optional(std::move(folder));
}

Expected<ProjectMarker, ProjectError> read_project_marker(const fs::path& output_dir) {
  const std::optional<ProjectPlace> place = project_place_of(output_dir);
  // A folder no project can have gets the default marker: empty path, protecting nothing, not
  // shared.
  if (!place) return ProjectMarker{};
  auto app_config = marked_app_config_of(*place);
  if (!app_config) return unexpected(std::move(app_config).error());
  // A file that is not JSON leaves root empty, so protects stays false below.
  auto config = overlay::load_app_config(*app_config);
  if (!config) return unexpected(refused(std::move(config).error()));
  // The last place is inside the project folder: that file is the project's alone.
  const fs::path own = overlay::app_config_candidates(place->frontend_path, place->project).back();
  // shared compares the file load_app_config actually read with the project's own place, so a
  // marker found above the project folder counts as shared.
  return ProjectMarker{
      .app_config = std::move(*app_config),
      .protects = config->root && overlay::embedded_auth_enabled(*config->root),
      .shared = config->path != own,
  };
}

OverlayLook overlay_marked_by(const JsonValue& payload, const fs::path& output_dir) {
  // A payload that does not enable the overlay keeps nothing, without looking at the folder.
  if (!overlay::embedded_auth_enabled(payload)) return std::optional<KeptOverlay>();
  return kept_files_of(output_dir);
}

OverlayLook overlay_installed_in(const fs::path& output_dir, const ProjectMarker& marker) {
  auto kept = kept_files_of(output_dir);
  if (!kept) return kept;
  // Either the marker protects the project or the folder already holds the overlay's own files;
  // the snapshot is then kept as found, even an empty one when only the marker protects.
  if (marker.protects || holds_overlays_own_files(**kept)) return kept;
  return std::optional<KeptOverlay>();
}

Expected<GenerationOverlay, ProjectError> overlay_for_generation(const JsonValue& payload, const fs::path& output_dir,
                                                                 const ProjectMarker& marker) {
  if (payload.get("auth") == nullptr) {
    // Without a login of its own, a payload that enables the overlay keeps the folder's files
    // whatever they are; otherwise the marker and the folder decide.
    auto kept =
        overlay::embedded_auth_enabled(payload) ? kept_files_of(output_dir) : overlay_installed_in(output_dir, marker);
    if (!kept) return unexpected(std::move(kept).error());
    return GenerationOverlay{.kept = std::move(*kept)};
  }
  // A payload with both its own login and the marker is refused by its checks before this.
  auto found = kept_files_of(output_dir);
  if (!found) return unexpected(std::move(found).error());
  // With `auth`, nothing is kept; the flag only reports the clash, and only the overlay's own
  // files raise it, not a plugin login page of the same name.
  return GenerationOverlay{.own_login_over_overlay = holds_overlays_own_files(**found)};
}

std::optional<ProjectPlace> project_place_of(const fs::path& output_dir) {
  fs::path folder = without_trailing_separator(output_dir);
  // "." or ".." is resolved to an absolute path so the real folder name can be read: "." in
  // /srv/app/shop gives frontend "/srv/app" and project "shop".
  if (!is_plain_name(folder.filename())) {
    std::error_code ec;
    folder = without_trailing_separator(fs::absolute(folder, ec));
    if (ec) return std::nullopt;
  }
  const std::string name = folder.filename().string();
  // check_project_name returns a message for a refused name, so any value here means no project.
  if (!is_plain_name(name) || check_project_name(name)) return std::nullopt;
  const fs::path frontend = folder.parent_path();
  // A bare relative name such as "shop" has an empty parent, so its frontend becomes ".".
  return ProjectPlace{frontend.empty() ? std::string(".") : frontend.string(), name};
}

}  // namespace mivora::project
