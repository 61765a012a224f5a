#include "cli/generate_command.h"

#include "cli/not_available.h"

namespace mivora::cli {

HandlerResult run_generate(const GenerateArgs& /*args*/,
                           std::optional<std::filesystem::path> /*plugins_dir*/) {
  return report_not_available("generate");
}

}  // namespace mivora::cli
