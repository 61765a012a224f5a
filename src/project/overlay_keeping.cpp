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
  if (!folder.has_filename() && folder.has_parent_path()) folder = folder.parent_path();
  return folder;
}

bool is_plain_name(const fs::path& name) { return !name.empty() && name != "." && name != ".."; }

// A login or signup page of the plugin's own (a project that signs in by itself) is no sign
// of the overlay; its script, or a page it wrote, is.
bool is_the_overlays_own(const overlay::AuthArtifactSnapshot& file) {
  return !overlay::is_overlay_page_name(file.name) || overlay::written_by_overlay(file.bytes);
}

OverlayLook kept_files_of(const fs::path& output_dir) {
  auto files = overlay::snapshot_auth_artifacts(output_dir);
  if (!files) return unexpected(ProjectError(ProjectError::Refused{std::move(files).error()}));
  return std::optional(KeptOverlay{std::move(*files)});
}

// Whether the app-config.json `auth` marks for the project at `place` says it is protected.
Expected<bool, ProjectError> marked_protected(const ProjectPlace& place) {
  auto path = overlay::marked_app_config(place.frontend_path, place.project);
  if (!path) return unexpected(ProjectError(ProjectError::Refused{std::move(path).error()}));
  auto config = overlay::load_app_config(*path);
  if (!config) return unexpected(ProjectError(ProjectError::Refused{std::move(config).error()}));
  return config->root && overlay::embedded_auth_enabled(*config->root);
}

}  // namespace

OverlayLook overlay_marked_by(const JsonValue& payload, const fs::path& output_dir) {
  if (!overlay::embedded_auth_enabled(payload)) return std::optional<KeptOverlay>();
  return kept_files_of(output_dir);
}

OverlayLook overlay_installed_in(const fs::path& output_dir) {
  auto kept = kept_files_of(output_dir);
  if (!kept) return kept;
  const std::vector<overlay::AuthArtifactSnapshot>& files = (*kept)->files;
  if (std::any_of(files.begin(), files.end(), is_the_overlays_own)) return kept;
  const std::optional<ProjectPlace> place = project_place_of(output_dir);
  if (!place) return std::optional<KeptOverlay>();
  auto marked = marked_protected(*place);
  if (!marked) return unexpected(std::move(marked).error());
  if (!*marked) return std::optional<KeptOverlay>();
  return kept;
}

std::optional<ProjectPlace> project_place_of(const fs::path& output_dir) {
  fs::path folder = without_trailing_separator(output_dir);
  if (!is_plain_name(folder.filename())) {
    std::error_code ec;
    folder = without_trailing_separator(fs::absolute(folder, ec));
    if (ec) return std::nullopt;
  }
  const std::string name = folder.filename().string();
  if (!is_plain_name(name) || check_project_name(name)) return std::nullopt;
  const fs::path frontend = folder.parent_path();
  return ProjectPlace{frontend.empty() ? std::string(".") : frontend.string(), name};
}

}  // namespace mivora::project
