#pragma once

// Keeping an installed login overlay across a generation. A project with the embedded
// overlay (the payload's embeddedAuth.enabled is true) has login.html, signup.html and
// js/kvq_auth.js of its own that a generation must not lose, and every page it writes must
// carry the overlay's guard tag from the moment it is on disk.

#include <filesystem>
#include <functional>
#include <type_traits>

#include "core/expected.h"
#include "json/json_value.h"
#include "output/write_rule.h"
#include "overlay/auth_keep.h"
#include "plugins/generate_types.h"

namespace mivora::project {

// A generation whose failures are of the caller's own error type.
template <class Error>
using Generation = std::function<Expected<GenerateResult, Error>()>;

// Runs `generation` for `output_dir`. With the overlay enabled, the overlay's files found
// in the folder before the run are left as they are by every write of the run, and every
// page the run writes gets the guard tag before it is written (overlay_write_rule), so a run
// that fails or is killed half way leaves no page unguarded and no overlay file replaced.
// The generation's outcome passes through unchanged.
template <class Error>
Expected<GenerateResult, Error> generate_keeping_overlay(const JsonValue& payload,
                                                         const std::filesystem::path& output_dir,
                                                         const std::type_identity_t<Generation<Error>>& generation) {
  if (!overlay::embedded_auth_enabled(payload)) return generation();
  const OutputWriteRule rule(output_dir, overlay::overlay_write_rule(overlay::snapshot_auth_artifacts(output_dir)));
  return generation();
}

}  // namespace mivora::project
