#pragma once

// The built-in plugin "vanilla-js-custom" ("Vanilla JS Custom", version 1.0.0).

#include <mutex>
#include <string>
#include <vector>

#include "plugins/builtin/pending_plugin.h"

namespace mivora {

class VanillaJsCustomPlugin : public PendingPlugin {
 public:
  VanillaJsCustomPlugin();

  // It will have an init of its own; until then init keeps the interface's refusal.
  bool supports_init() const override { return true; }

 private:
  // Archived paths collected during a run; generate_scoped empties the list at its start.
  mutable std::mutex archived_mutex_;
  mutable std::vector<std::string> archived_;
};

}  // namespace mivora
