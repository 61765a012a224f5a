#pragma once

// Keeping an installed login overlay across a generation. A project with the embedded
// overlay (the payload's embeddedAuth.enabled is true) has login.html, signup.html and
// js/kvq_auth.js of its own that a generation must not lose, and every page it writes must
// carry the overlay's guard tag.

#include <filesystem>
#include <functional>

#include "core/command_error.h"
#include "core/expected.h"
#include "json/json_value.h"
#include "plugins/generate_types.h"

namespace mivora::cli {

using Generation = std::function<Expected<GenerateResult, CommandError>()>;

// Runs `generation` for `output_dir`. With the overlay enabled this is where its files are
// saved before, restored after and the written pages guarded; a failed restore or guard
// replaces the result by its error, and a failed generation discards the saved files.
//
// Keeping is not built yet (`auth --create` installs the overlay, `generate` does not yet
// look after it), so for now the generation runs as it is and its result passes through
// unchanged.
Expected<GenerateResult, CommandError> generate_keeping_overlay(const JsonValue& payload,
                                                                const std::filesystem::path& output_dir,
                                                                const Generation& generation);

}  // namespace mivora::cli
