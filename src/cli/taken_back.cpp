#include "cli/taken_back.h"

#include "output/change_journal.h"

namespace mivora::cli {

CommandError with_not_put_back(CommandError error, const std::vector<std::filesystem::path>& not_put_back) {
  if (not_put_back.empty()) return error;
  std::string message = command_error_message(error);
  for (const std::filesystem::path& path : not_put_back) message += "; " + could_not_put_back(path);
  return CommandError::Variant(CommandError::Refused{std::move(message)});
}

void add_not_put_back(std::vector<std::string>& errors, const std::vector<std::filesystem::path>& not_put_back) {
  for (const std::filesystem::path& path : not_put_back) errors.push_back(could_not_put_back(path));
}

}  // namespace mivora::cli
