#pragma once

// Keeping an installed login overlay across a generation or an init. A project with the
// embedded overlay has login.html, signup.html and js/kvq_auth.js of its own that a run must
// not lose, and every page the run writes must carry the overlay's guard tag from the moment
// it is on disk.
//
// Whether a project has the overlay is read under the run's lock, before the run writes:
// `generate` takes its payload's word (embeddedAuth.enabled, which auth --create puts into
// the project's app-config.json), `init`, whose starter payload knows nothing of an overlay,
// looks at the folder and at the app-config.json `auth` marks for it.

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

// For `generate`: the payload marks the project protected (its embeddedAuth.enabled is the
// boolean true). Fails when an overlay file is there but cannot be read.
OverlayLook overlay_marked_by(const JsonValue& payload, const std::filesystem::path& output_dir);

// For `init`: the folder holds the overlay's script or a page the overlay wrote (a login page
// of the plugin's own is none), or the app-config.json that `auth` marks for it (the folder
// read as <frontend path>/<project>) has embeddedAuth.enabled true. Fails when one of them is
// there but cannot be read.
OverlayLook overlay_installed_in(const std::filesystem::path& output_dir);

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
