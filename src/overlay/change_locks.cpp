#include "overlay/change_locks.h"

#include <fmt/format.h>

#include <algorithm>
#include <cerrno>
#include <system_error>
#include <utility>

#include "console/stderr_line.h"
#include "core/path_kind.h"
#include "output/folder_lock.h"
#include "overlay/embedded_auth.h"

namespace mivora::overlay {

namespace fs = std::filesystem;

namespace {

bool is_locked(const LockedFolders& locked, const FolderIdentity& identity) {
  return std::find(locked.begin(), locked.end(), identity) != locked.end();
}

// Whether `folder` is one the run leaves out: missing, when the run leaves missing folders
// out. A status that cannot be read leaves nothing out.
Expected<bool, std::string> left_out(const fs::path& folder, MissingChangedFolders missing) {
  if (missing != MissingChangedFolders::LeaveOut) return false;
  auto there = folder_exists(folder);
  if (!there) return unexpected(std::move(there).error());
  return !*there;
}

// Whether every folder of `folders` is among `locked`; one that is left out needs no lock.
Expected<bool, std::string> all_locked(const std::vector<fs::path>& folders, const LockedFolders& locked,
                                       MissingChangedFolders missing) {
  for (const fs::path& folder : folders) {
    auto skipped = left_out(folder, missing);
    if (!skipped) return unexpected(std::move(skipped).error());
    if (*skipped) continue;
    auto identity = folder_identity(folder);
    if (!identity) {
      // Gone since it was locked: the look finds other folders now.
      if (identity.error() == std::errc::no_such_file_or_directory) return false;
      return unexpected(OutputError::io(folder, identity.error()).message());
    }
    if (!is_locked(locked, *identity)) return false;
  }
  return true;
}

// One try of lock_looked_at_folders: nothing when the second look finds a folder not locked.
Expected<std::unique_ptr<FileChanges>, std::string> lock_if_unchanged(const FolderLook& look,
                                                                      MissingChangedFolders missing) {
  auto changes = std::make_unique<FileChanges>();
  auto folders = look();
  if (!folders) return unexpected(std::move(folders).error());
  auto locked = lock_in_identity_order(*changes, *folders, missing);
  if (!locked) return unexpected(std::move(locked.error()));
  // Dropping the change set takes back the folders it made and lets the locks go.
  auto folders_now = look();
  if (!folders_now) return unexpected(std::move(folders_now).error());
  auto held = all_locked(*folders_now, *locked, missing);
  if (!held) return unexpected(std::move(held).error());
  if (!*held) return std::unique_ptr<FileChanges>();
  return changes;
}

Expected<std::vector<fs::path>, std::string> auth_folders(std::string_view frontend_path, std::string_view project) {
  auto app_config = marked_app_config(frontend_path, project);
  if (!app_config) return unexpected(std::move(app_config).error());
  return std::vector<fs::path>{auth_target_dir(frontend_path, project), app_config->parent_path()};
}

}  // namespace

Expected<Unit, std::string> lock_changed_folder(FileChanges& changes, const fs::path& folder) {
  auto locked = changes.lock_folder(folder);
  if (!locked) return unexpected(locked.error().message());
  if (!*locked) console::print_warning_line(unguarded_folder_warning(folder.empty() ? "." : folder));
  return Unit{};
}

Expected<LockedFolders, std::string> lock_in_identity_order(FileChanges& changes, const std::vector<fs::path>& folders,
                                                            MissingChangedFolders missing) {
  // A folder has an identity only once it is there: all are made before the first is locked.
  std::vector<std::pair<FolderIdentity, fs::path>> ordered;
  for (const fs::path& folder : folders) {
    if (missing == MissingChangedFolders::Make) {
      if (auto made = changes.make_folders(folder); !made) return unexpected(made.error().message());
    } else {
      auto skipped = left_out(folder, missing);
      if (!skipped) return unexpected(std::move(skipped).error());
      if (*skipped) continue;
    }
    auto identity = folder_identity(folder);
    if (!identity) return unexpected(OutputError::io(folder, identity.error()).message());
    ordered.emplace_back(*identity, folder);
  }
  std::stable_sort(ordered.begin(), ordered.end(),
                   [](const auto& a, const auto& b) { return locks_before(a.first, b.first); });

  LockedFolders locked;
  for (const auto& [identity, folder] : ordered) {
    if (is_locked(locked, identity)) continue;
    if (auto held = lock_changed_folder(changes, folder); !held) return unexpected(std::move(held.error()));
    locked.push_back(identity);
  }
  return locked;
}

Expected<std::unique_ptr<FileChanges>, std::string> lock_looked_at_folders(const FolderLook& look,
                                                                           MissingChangedFolders missing) {
  auto changes = lock_if_unchanged(look, missing);
  if (changes && !*changes) changes = lock_if_unchanged(look, missing);
  return changes;
}

Expected<std::unique_ptr<FileChanges>, std::string> lock_auth_folders(std::string_view frontend_path,
                                                                      std::string_view project,
                                                                      MissingChangedFolders missing) {
  auto changes = lock_looked_at_folders([&] { return auth_folders(frontend_path, project); }, missing);
  if (changes && !*changes) {
    return unexpected(fmt::format("the folders to lock for '{}' keep changing; try again",
                                  display_path(auth_target_dir(frontend_path, project))));
  }
  return changes;
}

}  // namespace mivora::overlay
