#include "cli/taken_back.h"

#include "output/change_journal.h"

namespace mivora::cli {

// Appends one could_not_put_back message per path, in the given order.
void add_not_put_back(std::vector<std::string>& errors, const std::vector<std::filesystem::path>& not_put_back) {
  for (const std::filesystem::path& path : not_put_back) errors.push_back(could_not_put_back(path));
}

}  // namespace mivora::cli
