/*
 * Prints one error line naming the subcommand and returns a failure that has already been
 * reported.
 */
#include "cli/not_available.h"

#include <string>

#include "cli/report.h"

namespace mivora::cli {

HandlerResult report_not_available(std::string_view subcommand) {
  print_error_line(std::string(subcommand) + " is not available yet");
  return HandlerResult::reported_failure();
}

}  // namespace mivora::cli
