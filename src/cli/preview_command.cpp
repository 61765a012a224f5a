#include "cli/preview_command.h"

#include "cli/not_available.h"

namespace mivora::cli {

HandlerResult run_preview(const std::filesystem::path& /*payload*/,
                          std::optional<std::filesystem::path> /*plugins_dir*/) {
  return report_not_available("preview");
}

}  // namespace mivora::cli
