/*
 * Routes the parsed command line to its handler by the type of the chosen argument record, passing
 * the global plugins folder only to the handlers that take one.
 */
#include "cli/dispatch.h"

#include <type_traits>

#include "cli/auth_command.h"
#include "cli/catalog_command.h"
#include "cli/generate_command.h"
#include "cli/init_command.h"
#include "cli/plugins_command.h"
#include "cli/preview_command.h"
#include "cli/validate_command.h"

namespace mivora::cli {

HandlerResult dispatch(const Cli& cli) {
  return std::visit(
      [&cli](const auto& args) -> HandlerResult {
        using Args = std::decay_t<decltype(args)>;
        if constexpr (std::is_same_v<Args, GenerateArgs>) {
          return run_generate(args, cli.plugins_dir);
        } else if constexpr (std::is_same_v<Args, InitArgs>) {
          return run_init(args, cli.plugins_dir);
        } else if constexpr (std::is_same_v<Args, ValidateArgs>) {
          // validate and preview receive only the payload path, and catalog only its section, not
          // the whole record.
          return run_validate(args.payload, cli.plugins_dir);
        } else if constexpr (std::is_same_v<Args, PreviewArgs>) {
          return run_preview(args.payload, cli.plugins_dir);
        } else if constexpr (std::is_same_v<Args, PluginsArgs>) {
          return run_plugins(args, cli.plugins_dir);
        } else if constexpr (std::is_same_v<Args, CatalogArgs>) {
          return run_catalog(args.section);
        } else {
          // Once every other record has its branch, AuthArgs is the only type left; adding an
          // alternative to cli.command without a branch here fails this assertion and stops the
          // build.
          static_assert(std::is_same_v<Args, AuthArgs>);
          return run_auth(args);
        }
      },
      cli.command);
}

}  // namespace mivora::cli
