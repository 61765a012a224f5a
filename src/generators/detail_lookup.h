#pragma once

// Start-up calls that fill a section's preloaded selection lists once the page's libraries
// are ready: one load{Pn}Lookup() per static lookup field, each defined by the section's
// own script.

#include <string>

#include "json/json_value.h"

namespace mivora {

// Lines of eight blanks and "load{Pn}Lookup();", joined with "\n"; the empty text when the
// section has no static lookup field.
void generate_detail_lookup_init_js(std::string& out, const JsonValue& detail);
std::string generate_detail_lookup_init_js(const JsonValue& detail);

}  // namespace mivora
