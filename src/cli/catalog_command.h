#pragma once

// The `catalog` subcommand: prints the payload vocabulary catalog as pretty JSON, whole or
// one section of it.

#include <string>
#include <string_view>

#include "cli/handler_result.h"
#include "json/json_value.h"

namespace mivora::cli {

// `section` is one of fields, navigation, app-config, dashboard, all.
HandlerResult run_catalog(const std::string& section);

// The document to print for a section: the whole catalog for "all", else an object with the
// one member the section names ("app-config" selects `appConfig`), null when the catalog
// lacks it. Any other section is a defect of the program and stops it.
JsonValue select_catalog_section(const JsonValue& catalog, std::string_view section);

}  // namespace mivora::cli
