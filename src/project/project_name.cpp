#include "project/project_name.h"

#include <filesystem>

namespace mivora::project {

std::optional<std::string> check_project_name(std::string_view name) {
  std::string quoted = "--project '" + std::string(name) + "'";
  if (name.find("..") != std::string_view::npos) {
    return quoted + " must not contain '..' (path traversal).";
  }
  if (name.find_first_of("/\\") != std::string_view::npos) {
    return quoted + " must not contain a path separator ('/' or '\\').";
  }
  // A drive prefix ("C:app") is refused like an absolute path: on Windows it names a folder
  // on that drive, outside the frontend folder, even without a separator.
  if (std::filesystem::path(name).is_absolute() || name.find(':') != std::string_view::npos) {
    return quoted + " must not be an absolute path.";
  }
  return std::nullopt;
}

}  // namespace mivora::project
