#pragma once

// The project name given with --project becomes a folder under the frontend path, so it must
// stay one plain folder name.

#include <optional>
#include <string>
#include <string_view>

namespace mivora::project {

// Nothing when the (already trimmed) name is acceptable, else the message to show after
// "ERROR: ". Checked in this order: a line break, "..", a path separator, an absolute path
// (any ":" counts as one, being a drive prefix on Windows), the name ".".
std::optional<std::string> check_project_name(std::string_view name);

}  // namespace mivora::project
