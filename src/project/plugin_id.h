#pragma once

// Which plugin a command runs: the one named on the command line, else the payload's own.

#include <optional>
#include <string>

#include "core/command_error.h"
#include "core/expected.h"
#include "json/json_value.h"

namespace mivora::cli {

// The override when given (even empty); else appConfig.plugin of the loaded payload when it
// is a string; else MissingArgument("appConfig.plugin not found and plugin_override is not set").
Expected<std::string, CommandError> resolve_plugin_id(const JsonValue& payload,
                                                      const std::optional<std::string>& plugin_override);

}  // namespace mivora::cli
