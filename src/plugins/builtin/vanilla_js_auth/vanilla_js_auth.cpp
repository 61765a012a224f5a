#include "plugins/builtin/vanilla_js_auth/vanilla_js_auth.h"

#include "embedded/vanilla_js_auth_templates.h"

namespace mivora {

VanillaJsAuthPlugin::VanillaJsAuthPlugin()
    : BuiltinPlugin(builtin_plugin_meta("vanilla-js-auth", "Vanilla JS Auth", "1.2.0"), embedded::vanilla_js_auth_templates()) {}

}  // namespace mivora
