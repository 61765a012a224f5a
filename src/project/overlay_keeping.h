#pragma once

// Keeping an installed login overlay across a generation. A project with the embedded
// overlay (the payload's embeddedAuth.enabled is true) has login.html, signup.html and
// js/kvq_auth.js of its own that a generation must not lose, and every page it writes must
// carry the overlay's guard tag.

#include <filesystem>
#include <functional>
#include <optional>

#include "core/command_error.h"
#include "core/expected.h"
#include "json/json_value.h"
#include "plugins/generate_types.h"

namespace mivora::cli {

using Generation = std::function<Expected<GenerateResult, CommandError>()>;

// Runs `generation` for `output_dir`. With the overlay enabled, its files are saved before
// the run and written back after it, and the run's pages are guarded:
// - on a result, the pages of its written list; a failed restore or guard replaces the
//   result by its error;
// - on an error, the pages the run wrote before it failed (noted as the output writer wrote
//   them), since a plugin may have written its own login.html over the overlay's and pages
//   without the tag before a later step failed. The generation's error is returned as it
//   was; a failure of this clean-up goes to `cleanup_error`, to be reported after it.
// Without the overlay the generation runs as it is and its outcome passes through.
Expected<GenerateResult, CommandError> generate_keeping_overlay(const JsonValue& payload,
                                                                const std::filesystem::path& output_dir,
                                                                std::optional<CommandError>& cleanup_error,
                                                                const Generation& generation);

}  // namespace mivora::cli
