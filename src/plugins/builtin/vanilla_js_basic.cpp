/*
 * Constructs the plugin with its built-in id, display name and version.
 */
#include "plugins/builtin/vanilla_js_basic.h"

namespace mivora {

VanillaJsBasicPlugin::VanillaJsBasicPlugin() : PendingPlugin(builtin_plugin_meta("vanilla-js-basic", "Vanilla JS Basic", "1.0.0")) {}

}  // namespace mivora
