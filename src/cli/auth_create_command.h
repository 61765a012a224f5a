#pragma once

// `auth --create`: installs the embedded login overlay into the project named `project`
// (already trimmed and checked). Returns 0 or an AppError.

#include <filesystem>
#include <optional>
#include <string>

#include "cli/args.h"
#include "cli/handler_result.h"

namespace mivora::cli {

HandlerResult run_auth_create(const AuthArgs& args, const std::string& project);

}  // namespace mivora::cli
