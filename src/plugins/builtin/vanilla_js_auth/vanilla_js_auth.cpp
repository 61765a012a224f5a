#include "plugins/builtin/vanilla_js_auth/vanilla_js_auth.h"

namespace mivora {

VanillaJsAuthPlugin::VanillaJsAuthPlugin() : PendingPlugin(builtin_plugin_meta("vanilla-js-auth", "Vanilla JS Auth", "1.2.0")) {}

}  // namespace mivora
