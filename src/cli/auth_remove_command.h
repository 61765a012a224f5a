#pragma once

// `auth --remove`: removes the embedded login overlay from the project named `project`
// (already trimmed and checked), asking on the terminal first unless --force is given.
// Returns 0, 1 after reporting, or an AppError.

#include <string>

#include "cli/args.h"
#include "cli/handler_result.h"

namespace mivora::cli {

HandlerResult run_auth_remove(const AuthArgs& args, const std::string& project);

}  // namespace mivora::cli
