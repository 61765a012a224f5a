#include "cli/plugins_command.h"

#include "cli/not_available.h"

namespace mivora::cli {

HandlerResult run_plugins(const PluginsArgs& /*args*/,
                          std::optional<std::filesystem::path> /*plugins_dir*/) {
  return report_not_available("plugins");
}

}  // namespace mivora::cli
