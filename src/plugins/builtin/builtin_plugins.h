#pragma once

// The plugins compiled into the program, in the order the registry registers them.

#include <memory>
#include <vector>

#include "plugins/plugin.h"

namespace mivora {

// vanilla-js-basic, vanilla-js-auth, vanilla-js-custom: fresh objects on every call.
std::vector<std::shared_ptr<Plugin>> make_builtin_plugins();

}  // namespace mivora
