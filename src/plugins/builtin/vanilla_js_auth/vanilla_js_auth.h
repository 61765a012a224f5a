#pragma once

// The built-in plugin "vanilla-js-auth" ("Vanilla JS Auth", version 1.2.0). Its generation steps and
// its listing are not built yet: they fail with "{operation}() is not available yet".

#include "plugins/builtin/builtin_plugin.h"

namespace mivora {

class VanillaJsAuthPlugin : public BuiltinPlugin {
 public:
  VanillaJsAuthPlugin();

  // It will have an init of its own; until then init keeps the interface's refusal.
  bool supports_init() const override { return true; }
};

}  // namespace mivora
