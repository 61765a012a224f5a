#include "cli/auth_remove_command.h"

#include "cli/not_available.h"

namespace mivora::cli {

HandlerResult run_auth_remove(const AuthArgs& /*args*/, const std::string& /*project*/) {
  return report_not_available("auth");
}

}  // namespace mivora::cli
