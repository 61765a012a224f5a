#include "plugins/builtin/vanilla_js_custom/vanilla_js_custom.h"

#include "embedded/vanilla_js_custom_templates.h"

namespace mivora {

VanillaJsCustomPlugin::VanillaJsCustomPlugin()
    : BuiltinPlugin(builtin_plugin_meta("vanilla-js-custom", "Vanilla JS Custom", "1.0.0"),
                    embedded::vanilla_js_custom_templates()) {}

}  // namespace mivora
