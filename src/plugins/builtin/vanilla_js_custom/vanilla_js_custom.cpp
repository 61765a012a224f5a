#include "plugins/builtin/vanilla_js_custom/vanilla_js_custom.h"

namespace mivora {

VanillaJsCustomPlugin::VanillaJsCustomPlugin() : PendingPlugin(builtin_plugin_meta("vanilla-js-custom", "Vanilla JS Custom", "1.0.0")) {}

}  // namespace mivora
