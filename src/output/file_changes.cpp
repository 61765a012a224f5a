#include "output/file_changes.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "core/path_kind.h"
#include "output/archive.h"
#include "output/change_faults.h"
#include "output/folder_entries.h"
#include "output/folder_tree.h"
#include "output/relative_path.h"

namespace mivora {

namespace fs = std::filesystem;

FileChanges::FileChanges() = default;

FileChanges::~FileChanges() { undo(); }

FolderTree& FileChanges::tree_for(const fs::path& base) {
  for (const auto& tree : trees_) {
    if (tree->base().native() == base.native()) return *tree;
  }
  trees_.push_back(std::make_unique<FolderTree>(base));
  trees_.back()->record_into(&journal_);
  return *trees_.back();
}

Expected<Unit, OutputError> FileChanges::make_folders(const fs::path& folder) {
  std::vector<fs::path> missing;  // innermost first
  for (fs::path p = folder; !p.empty(); p = p.parent_path()) {
    // A folder whose status cannot be read is neither made nor passed: the run stops.
    auto kind = path_kind(p, Links::NotFollowed);
    if (!kind) return unexpected(OutputError::io(p, kind.error()));
    if (*kind != PathKind::Absent) break;
    missing.push_back(p);
    if (p == p.parent_path()) break;
  }
  for (auto it = missing.rbegin(); it != missing.rend(); ++it) {
    const fs::path& p = *it;
    ChangeJournal::Reservation reserved = journal_.reserve(p);
    if (::mkdir(p.c_str(), 0777) != 0) {
      if (errno == EEXIST) continue;
      return unexpected(OutputError::io(p, std::error_code(errno, std::system_category())));
    }
    const fs::path name = p.filename();
    if (!name.empty() && name != "." && name != "..") journal_.made_folder(std::move(reserved));
  }
  return Unit{};
}

Expected<bool, OutputError> FileChanges::lock_folder(const fs::path& folder) {
  const fs::path shown = folder.empty() ? fs::path(".") : folder;
  for (int attempt = 1;; ++attempt) {
    // A folder found there may go before it is locked: the run that made it failed and took
    // it back. It is made again, as had this run come after that one.
    auto gone = [&](const OutputError& error) { return attempt < FOLDER_GONE_ATTEMPTS && folder_went_away(error); };
    if (auto made = make_folders(folder); !made) {
      if (gone(made.error())) continue;
      return unexpected(std::move(made).error());
    }
    if (!locks_.empty()) {
      // A second lock on a folder held here would wait for this very run.
      auto status = path_status(shown);
      if (!status) return unexpected(OutputError::io(shown, status.error()));
      for (const OutputFolderLock& held : locks_) {
        if (status->kind != PathKind::Absent && held.identity() == status->identity) return held.guarded();
      }
    }
    auto lock = OutputFolderLock::acquire(shown);
    if (!lock) {
      if (gone(lock.error())) continue;
      return unexpected(std::move(lock).error());
    }
    const bool guarded = lock->guarded();
    locks_.push_back(std::move(*lock));
    return guarded;
  }
}

Expected<Unit, OutputError> FileChanges::put(const fs::path& base, std::string_view relative, std::string_view bytes,
                                             PreviousFile previous, std::optional<std::string>* archived) {
  if (auto checked = check_relative_path(relative); !checked) return unexpected(checked.error());
  // The folder itself too may be missing (app-config.json's "payload" folder): made here, so
  // that the way back removes it.
  if (auto folder = make_folders(base.empty() ? fs::path(".") : base); !folder) return folder;
  FolderTree& tree = tree_for(base);
  auto place = tree.place_of(relative, MissingFolders::Make);
  if (!place) return unexpected(std::move(place).error());
  const fs::path path = tree.path_of(relative);
  if (place->name.empty()) return unexpected(OutputError::io(path, std::make_error_code(std::errc::is_a_directory)));

  const std::string& name = place->name;
  PlaceOptions options;
  if (previous == PreviousFile::Archived) {
    options.keep_previous_as = [&name](std::uint32_t n) { return archive_name(name, n); };
  }
  auto placed = tree.put_file(*place, relative, bytes, options);
  if (!placed) return unexpected(OutputError::io(path, placed.error().error));
  if (archived != nullptr && placed->replaced) {
    std::string reported = to_forward_slashes(relative);
    reported += std::string_view(placed->previous_as).substr(name.size());
    *archived = std::move(reported);
  }
  return Unit{};
}

Expected<Unit, OutputError> FileChanges::write(const fs::path& base, std::string_view relative,
                                               std::string_view bytes) {
  return put(base, relative, bytes, PreviousFile::Dropped, nullptr);
}

Expected<std::optional<std::string>, OutputError> FileChanges::archive_and_write(const fs::path& base,
                                                                                 std::string_view relative,
                                                                                 std::string_view bytes) {
  std::optional<std::string> archived;
  if (auto written = put(base, relative, bytes, PreviousFile::Archived, &archived); !written)
    return unexpected(std::move(written).error());
  return archived;
}

Expected<Unit, OutputError> FileChanges::remove(const fs::path& base, std::string_view relative) {
  if (auto checked = check_relative_path(relative); !checked) return unexpected(checked.error());
  FolderTree& tree = tree_for(base);
  auto place = tree.place_of(relative, MissingFolders::Fail);
  if (!place) return unexpected(std::move(place).error());
  const fs::path path = tree.path_of(relative);
  auto entry = entry_at(place->folder, place->name);
  if (!entry) return unexpected(OutputError::io(path, entry.error()));
  if (entry->kind != EntryKind::Regular) {
    std::error_code refused = refusal_for(entry->kind);
    return unexpected(
        OutputError::io(path, refused ? refused : std::make_error_code(std::errc::no_such_file_or_directory)));
  }
  // Moved to a temporary name rather than deleted, so that the way back needs no disk space.
  ChangeJournal::Reservation recorded = journal_.reserve(place->folder, place->name, &tree.base(), relative);
  auto moved = move_to_free_name(place->folder, place->name, [](std::uint32_t) { return temporary_name(); });
  if (!moved) return unexpected(OutputError::io(path, moved.error()));
  journal_.removed_file(std::move(recorded), *moved);
  return Unit{};
}

void FileChanges::keep() {
  journal_.keep();
  release_locks();
}

void FileChanges::release_locks() noexcept {
  while (!locks_.empty()) {
    locks_.back().release();
    locks_.pop_back();
  }
}

std::vector<fs::path> FileChanges::undo() noexcept {
  std::vector<fs::path> not_restored = journal_.undo_files();
  // Everything in the locked folders is as it was: the locks go, and with them the lock
  // files, so that the folders this run made are empty again and go too. One that is not
  // empty by now is another run's, which came in after the lock was let go.
  release_locks();
  std::vector<fs::path> not_removed = journal_.remove_made_folders();
  try {
    not_restored.insert(not_restored.end(), not_removed.begin(), not_removed.end());
  } catch (...) {
    // Short of memory: the folders go unnamed.
  }
  return not_restored;
}

std::string FileChanges::undo_for_message() {
  std::string note;
  for (const fs::path& path : undo()) note += "; " + could_not_put_back(path);
  return note;
}

}  // namespace mivora
