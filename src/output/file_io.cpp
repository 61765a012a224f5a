/*
 * Writes whole files at plain paths through place_file in the path's parent folder, and makes
 * folder paths one mkdir per component.
 */
#include "output/file_io.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "output/folder_entries.h"

namespace mivora {

std::error_code write_whole_file(const std::filesystem::path& target, std::string_view bytes) {
  const std::filesystem::path parent = target.parent_path();
  // An empty parent means `target` is a bare name, so the file goes in the working folder.
  const int folder = ::open(parent.empty() ? "." : parent.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (folder < 0) return std::error_code(errno, std::system_category());
  auto placed = place_file(folder, target.filename().string(), bytes);
  ::close(folder);
  if (!placed) return placed.error().error;
  return {};
}

std::error_code make_folder_path(const std::filesystem::path& path) {
  std::filesystem::path made;
  for (const std::filesystem::path& component : path) {
    made /= component;
    if (component.empty()) continue;  // a trailing separator
    // EEXIST passes whatever already holds a name, a file included; a file earlier on the path
    // makes the next component's mkdir fail instead.
    if (::mkdir(made.c_str(), 0777) != 0 && errno != EEXIST) return std::error_code(errno, std::system_category());
  }
  return {};
}

}  // namespace mivora
