/*
 * Makes a new shared object for each of the three built-in plugins on every call, so callers never
 * share plugin instances between lists.
 */
#include "plugins/builtin/builtin_plugins.h"

#include "plugins/builtin/vanilla_js_auth/vanilla_js_auth.h"
#include "plugins/builtin/vanilla_js_basic/vanilla_js_basic.h"
#include "plugins/builtin/vanilla_js_custom/vanilla_js_custom.h"

namespace mivora {

std::vector<std::shared_ptr<Plugin>> make_builtin_plugins() {
  return {std::make_shared<VanillaJsBasicPlugin>(), std::make_shared<VanillaJsAuthPlugin>(),
          std::make_shared<VanillaJsCustomPlugin>()};
}

}  // namespace mivora
