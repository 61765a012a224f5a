#include "project/project_name.h"

#include <filesystem>

#include "project/command_line_paths.h"

namespace mivora::project {

std::optional<std::string> check_project_name(std::string_view name) {
  // First, so that no other message prints the name across lines.
  if (auto refusal = check_no_line_break("--project", name)) return refusal;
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
  // "." names the frontend folder itself: the project would be written over every other.
  if (name == ".") return quoted + " must name a folder of its own, not the frontend folder itself.";
  return std::nullopt;
}

}  // namespace mivora::project
