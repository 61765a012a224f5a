#pragma once

// The built-in plugin "vanilla-js-custom" ("Vanilla JS Custom", version 1.0.0). Its generation steps and
// its listing are not built yet: they fail with "{operation}() is not available yet".

#include "plugins/builtin/builtin_plugin.h"

namespace mivora {

class VanillaJsCustomPlugin : public BuiltinPlugin {
 public:
  VanillaJsCustomPlugin();

  // It will have an init of its own; until then init keeps the interface's refusal.
  bool supports_init() const override { return true; }
};

}  // namespace mivora
