#pragma once

#include <string_view>

#include "cli/handler_result.h"

namespace mivora::cli {

// For a subcommand whose handler is not built yet: prints "ERROR: {subcommand} is not
// available yet" in the error style on standard error and fails with exit code 1.
HandlerResult report_not_available(std::string_view subcommand);

}  // namespace mivora::cli
