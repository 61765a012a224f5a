#pragma once

// Keeping an installed login overlay across a generation or an init. A project with the
// embedded overlay has login.html, signup.html and js/kvq_auth.js of its own that a run must
// not lose, and every page the run writes must carry the overlay's guard tag from the moment
// it is on disk.
//
// Whether a project has the overlay is read under the run's locks, before the run writes. The
// user protected a project by installing the overlay into its folder (auth --create), which
// also marks the app-config.json `auth` keeps for the folder: a run keeps the overlay when its
// payload says so (embeddedAuth.enabled, the marked app-config.json used as the payload) and
// also when the folder or that app-config.json does, whichever payload regenerates it. Only
// a payload with a login of the plugin's own is not given the overlay's guard as well.

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

#include "core/expected.h"
#include "json/json_value.h"
#include "output/write_rule.h"
#include "overlay/auth_keep.h"
#include "plugins/generate_types.h"
#include "project/project_error.h"

namespace mivora::project {

// The overlay of a project a run keeps: its files found in the output folder before the run.
struct KeptOverlay {
  std::vector<overlay::AuthArtifactSnapshot> files;

  // The overlay's files the folder lacks (in AUTH_ARTIFACT_FILES order): its pages then load
  // a guard, or send visitors to a login page, that is not there.
  std::vector<std::string> missing_files() const { return overlay::missing_auth_artifacts(files); }
};

// What a run keeps of the overlay in `output_dir`, nothing for an unprotected project.
using OverlayLook = Expected<std::optional<KeptOverlay>, ProjectError>;

// What the app-config.json that `auth` marks for a project folder (the folder read as
// <frontend path>/<project>) says of the overlay. It is read under the lock of its folder
// (OutputRun), as `auth` changes it under that lock.
struct ProjectMarker {
  std::filesystem::path app_config;  // the marked file; empty for a folder no project can have
  bool protects = false;             // its embeddedAuth.enabled is the boolean true
  // It lies above the project folder, where every project of the front end finds it.
  bool shared = false;

  // `auth --remove` for this project would drop a marker that protects the other projects of
  // the front end as well, and their next generation would write their pages open.
  bool protects_other_projects() const { return protects && shared; }
};

// The folder of the app-config.json `auth` marks for the project at `output_dir`, when it is
// there: a run reads the marker only while it holds that folder's lock. Nothing for a folder
// no project can have, or a marker folder not there (no marker to read, and an install that
// makes it locks the project folder too). Fails when a status on the way cannot be read.
Expected<std::optional<std::filesystem::path>, ProjectError> marker_folder_of(const std::filesystem::path& output_dir);

// Reads the marker of the project at `output_dir`. Fails when the app-config.json, or the
// status of a place it may stand, cannot be read; one that is not JSON marks nothing.
Expected<ProjectMarker, ProjectError> read_project_marker(const std::filesystem::path& output_dir);

// For a payload alone: it marks the project protected (its embeddedAuth.enabled is the
// boolean true). Fails when an overlay file is there but cannot be read.
OverlayLook overlay_marked_by(const JsonValue& payload, const std::filesystem::path& output_dir);

// The folder holds the overlay's script or a page the overlay wrote (a login page of the
// plugin's own is none), or `marker` protects it. Fails when an overlay file is there but
// cannot be read.
OverlayLook overlay_installed_in(const std::filesystem::path& output_dir, const ProjectMarker& marker);

// How a generation treats the overlay of its output folder.
struct GenerationOverlay {
  std::optional<KeptOverlay> kept;  // the overlay to keep; nothing for an unprotected project
  // The payload signs in through the plugin's own login (`auth`) while the folder holds the
  // overlay's own files: the two guards would send visitors from one login page to the other.
  bool own_login_over_overlay = false;
};

// For `generate`: the overlay is kept when the payload marks the project protected, or, for a
// payload without a login of its own, when it is installed in the folder (overlay_installed_in).
// A payload with `auth` keeps nothing: over the overlay's own files it is a clash for the
// caller to refuse; with the marker alone its own login protects the project. Fails when an
// overlay file is there but cannot be read.
Expected<GenerationOverlay, ProjectError> overlay_for_generation(const JsonValue& payload,
                                                                 const std::filesystem::path& output_dir,
                                                                 const ProjectMarker& marker);

// A generation whose failures are of the caller's own error type.
template <class Error>
using Generation = std::function<Expected<GenerateResult, Error>()>;

// Runs `generation` for `output_dir`. With an overlay to keep, its files found before the run
// are left as they are by every write of the run, and every page the run writes gets the
// guard tag before it is written (overlay_write_rule), so a run that fails or is killed half
// way leaves no page unguarded and no overlay file replaced. The generation's outcome passes
// through unchanged.
template <class Error>
Expected<GenerateResult, Error> generate_keeping_overlay(const std::optional<KeptOverlay>& overlay,
                                                         const std::filesystem::path& output_dir,
                                                         const std::type_identity_t<Generation<Error>>& generation) {
  if (!overlay) return generation();
  const OutputWriteRule rule(output_dir, overlay::overlay_write_rule(overlay->files));
  return generation();
}

// Where `output_dir` sits as a project of `auth`: its frontend path (the folder above it) and
// its project name, for the command that installs the overlay there. Nothing for a folder
// whose name no project can have (the root, or a name check_project_name refuses).
struct ProjectPlace {
  std::string frontend_path;
  std::string project;
};
std::optional<ProjectPlace> project_place_of(const std::filesystem::path& output_dir);

}  // namespace mivora::project
