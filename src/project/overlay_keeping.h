#pragma once

// Keeping an installed login overlay across a generation. A project with the embedded
// overlay (the payload's embeddedAuth.enabled is true) has login.html, signup.html and
// js/kvq_auth.js of its own that a generation must not lose, and every page it writes must
// carry the overlay's guard tag.

#include <concepts>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

#include "core/expected.h"
#include "json/json_value.h"
#include "output/output_error.h"
#include "output/written_paths.h"
#include "overlay/auth_keep.h"
#include "plugins/generate_types.h"

namespace mivora::project {

// Writes the saved overlay files back, then guards the pages among `written`.
Expected<Unit, OutputError> put_overlay_back(const std::vector<overlay::AuthArtifactSnapshot>& snapshot,
                                             const std::filesystem::path& output_dir,
                                             const std::vector<std::string>& written);

// A generation whose failures are of the caller's own error type, which must also take the
// overlay's failed writes (OutputError).
template <class Error>
using Generation = std::function<Expected<GenerateResult, Error>()>;

// Runs `generation` for `output_dir`. With the overlay enabled, its files are saved before
// the run and written back after it, and the run's pages are guarded:
// - on a result, the pages of its written list; a failed restore or guard replaces the
//   result by its error;
// - on an error, the pages the run wrote before it failed (noted as the output writer wrote
//   them), since a plugin may have written its own login.html over the overlay's and pages
//   without the tag before a later step failed. The generation's error is returned as it
//   was; a failure of this clean-up goes to `cleanup_error`, to be reported after it.
// Without the overlay the generation runs as it is and its outcome passes through.
template <class Error>
requires std::constructible_from<Error, OutputError> Expected<GenerateResult, Error> generate_keeping_overlay(
    const JsonValue& payload, const std::filesystem::path& output_dir, std::optional<Error>& cleanup_error,
    const std::type_identity_t<Generation<Error>>& generation) {
  if (!overlay::embedded_auth_enabled(payload)) return generation();

  const std::vector<overlay::AuthArtifactSnapshot> snapshot = overlay::snapshot_auth_artifacts(output_dir);
  WrittenPathRecorder recorder(output_dir);
  auto outcome = generation();
  if (!outcome) {
    if (auto kept = put_overlay_back(snapshot, output_dir, recorder.paths()); !kept) {
      cleanup_error = Error(std::move(kept).error());
    }
    return outcome;
  }
  if (auto kept = put_overlay_back(snapshot, output_dir, outcome->files_written); !kept) {
    return unexpected(Error(std::move(kept).error()));
  }
  return outcome;
}

}  // namespace mivora::project
