#pragma once

// The `auth` subcommand: refuses a bad flag combination or project name before anything is
// touched, then hands over to the install or remove operation.

#include "cli/args.h"
#include "cli/handler_result.h"

namespace mivora::cli {

HandlerResult run_auth(const AuthArgs& args);

}  // namespace mivora::cli
