#pragma once

// The built-in plugin "vanilla-js-basic" ("Vanilla JS Basic", version 1.0.0).

#include <mutex>
#include <string>
#include <vector>

#include "plugins/builtin/pending_plugin.h"

namespace mivora {

class VanillaJsBasicPlugin : public PendingPlugin {
 public:
  VanillaJsBasicPlugin();

  // No init of its own: init and supports_init keep the interface defaults.

 private:
  // Archived paths collected during a run; generate_scoped empties the list at its start.
  mutable std::mutex archived_mutex_;
  mutable std::vector<std::string> archived_;
};

}  // namespace mivora
