/*
 * Passes the frontend path, the optional base URL and the overwrite flag to the overlay installer;
 * an installer error becomes an AppError, and any other result is success.
 */
#include "cli/auth_create_command.h"

#include "overlay/auth_install.h"

namespace mivora::cli {

HandlerResult run_auth_create(const AuthArgs& args, const std::string& project) {
  auto installed = overlay::install_auth_overlay(
      {.frontend_path = args.frontend_path, .api_base_url = args.api_base_url, .overwrite = args.overwrite}, project);
  if (!installed) return AppError(std::move(installed.error()));
  return HandlerResult::success();
}

}  // namespace mivora::cli
