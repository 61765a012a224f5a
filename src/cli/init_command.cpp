#include "cli/init_command.h"

#include "cli/not_available.h"

namespace mivora::cli {

HandlerResult run_init(const InitArgs& /*args*/,
                       std::optional<std::filesystem::path> /*plugins_dir*/) {
  return report_not_available("init");
}

}  // namespace mivora::cli
