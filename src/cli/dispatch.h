#pragma once

#include "cli/args.h"
#include "cli/handler_result.h"

namespace mivora::cli {

// Runs the chosen subcommand. Runs that load plugins get their own copy of the plugins
// folder; `catalog` and `auth` load none.
HandlerResult dispatch(const Cli& cli);

}  // namespace mivora::cli
