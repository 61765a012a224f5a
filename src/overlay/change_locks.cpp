#include "overlay/change_locks.h"

#include "console/stderr_line.h"

namespace mivora::overlay {

Expected<Unit, std::string> lock_changed_folder(FileChanges& changes, const std::filesystem::path& folder) {
  auto locked = changes.lock_folder(folder);
  if (!locked) return unexpected(locked.error().message());
  if (!*locked) console::print_warning_line(unguarded_folder_warning(folder.empty() ? "." : folder));
  return Unit{};
}

Expected<Unit, std::string> lock_app_config_folder(FileChanges& changes, const std::filesystem::path& path) {
  if (path.parent_path().empty()) return Unit{};
  return lock_changed_folder(changes, path.parent_path());
}

}  // namespace mivora::overlay
