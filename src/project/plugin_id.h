#pragma once

// Which plugin a command runs: the one named on the command line, else the payload's own.

#include <optional>
#include <string>

#include "core/expected.h"
#include "json/json_value.h"
#include "project/project_error.h"

namespace mivora::project {

// The override when given (even empty); else appConfig.plugin of the loaded payload when it
// is a string; else MissingPluginId.
Expected<std::string, ProjectError> resolve_plugin_id(const JsonValue& payload,
                                                      const std::optional<std::string>& plugin_override);

}  // namespace mivora::project
