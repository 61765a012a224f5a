#pragma once

// Page ids against the files of the application itself: the plugin's own files and the login
// overlay's, which `auth --create` may add to any generated project later. Checked wherever
// the plugin is known (generate and preview through the plugin they run, validate through
// appConfig.plugin), as validation errors in the validator's words.

#include <string>
#include <vector>

#include "json/json_value.h"
#include "plugins/plugin.h"

namespace mivora::project {

// One error per page whose files would replace one of them. Without a plugin (an id no
// plugin has) only the overlay's files are known.
std::vector<std::string> page_file_collisions(const JsonValue& payload, const Plugin* plugin);

}  // namespace mivora::project
