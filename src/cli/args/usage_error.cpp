/*
 * Renders a usage error in a fixed order: the message, each detail verbatim, the tip and usage
 * only when set, and always the closing --help hint.
 */
#include "cli/args/usage_error.h"

namespace mivora::cli {

std::string render_usage_error(const UsageError& error) {
  std::string out = "error: " + error.message + "\n";
  for (const auto& line : error.details) out.append(line).append("\n");
  if (error.tip) out.append("\n  tip: ").append(*error.tip).append("\n");
  if (error.usage) out.append("\nUsage: ").append(*error.usage).append("\n");
  out.append("\nFor more information, try '--help'.\n");
  return out;
}

}  // namespace mivora::cli
