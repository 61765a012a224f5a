#include "cli/auth_create_command.h"

#include "overlay/auth_install.h"
#include "overlay/plugin_login.h"

namespace mivora::cli {

HandlerResult run_auth_create(const AuthArgs& args, const std::string& project) {
  // Decided before anything is planned or written: a project that signs in through its
  // plugin's own login stays exactly as it is.
  if (auto refusal = overlay::plugin_login_refusal(args.frontend_path, project)) return AppError(std::move(*refusal));
  auto installed = overlay::install_auth_overlay(
      {.frontend_path = args.frontend_path, .api_base_url = args.api_base_url, .overwrite = args.overwrite}, project);
  if (!installed) return AppError(std::move(installed.error()));
  return HandlerResult::success();
}

}  // namespace mivora::cli
