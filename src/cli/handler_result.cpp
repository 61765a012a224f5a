#include "cli/handler_result.h"

#include "console/style.h"

namespace mivora::cli {

int finish_run(const HandlerResult& result, std::FILE* err) {
  if (!result.is_error()) return result.code();
  std::fflush(stdout);  // the run's reports come first when both streams share a terminal
  std::string line = console::style_error("ERROR") + ": " + result.error().message() + "\n";
  std::fwrite(line.data(), 1, line.size(), err);
  std::fflush(err);
  return 1;
}

}  // namespace mivora::cli
