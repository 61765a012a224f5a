#pragma once

// Changes to files that stand or fall together.
//
// `auth --create` and `auth --remove` change several files of a project (the overlay's
// files, every guarded page, app-config.json). Should one change fail, the project is to be
// as the command found it: each change here is made so that it can be taken back without
// writing anything new (a full disk must not stop the way back). A replaced or removed file
// keeps a second name beside it until the changes are kept; a made folder is removed again.
// Every file is written as the output writer writes it: to a temporary file first, never
// through a symbolic link.
//
// The folders the changes are made in are locked through the change set (lock_folder): the
// locks are held until the changes are kept or taken back, so no other run, waiting for a
// lock, can take the files kept for the way back for a killed run's leftovers.

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/expected.h"
#include "output/change_journal.h"
#include "output/folder_lock.h"
#include "output/output_error.h"

namespace mivora {

class FolderTree;

class FileChanges {
 public:
  FileChanges();
  // Takes back whatever was neither kept nor taken back.
  ~FileChanges();
  FileChanges(const FileChanges&) = delete;
  FileChanges& operator=(const FileChanges&) = delete;

  // Makes `folder` and its missing parents, as the user named them.
  Expected<Unit, OutputError> make_folders(const std::filesystem::path& folder);

  // Makes `folder` (as make_folders) and takes its lock (folder_lock.h) until the changes are
  // kept or taken back; a folder already locked here is not locked again. Returns whether
  // the lock guards the folder (false on a file system without advisory locks).
  Expected<bool, OutputError> lock_folder(const std::filesystem::path& folder);

  // Writes `bytes` to base/relative: a new file, or in place of the regular file there (which
  // is kept for the way back). Missing folders below `base` are made.
  Expected<Unit, OutputError> write(const std::filesystem::path& base, std::string_view relative,
                                    std::string_view bytes);

  // The same, the regular file there kept for good under its first free archive name
  // ("{relative}.archive.NNN"); returns that name relative to `base` ("/" separated), nothing
  // when no file was there.
  Expected<std::optional<std::string>, OutputError> archive_and_write(const std::filesystem::path& base,
                                                                      std::string_view relative,
                                                                      std::string_view bytes);

  // Removes the regular file at base/relative (kept for the way back).
  Expected<Unit, OutputError> remove(const std::filesystem::path& base, std::string_view relative);

  // The changes stay; the files kept for the way back go; then the locks are let go.
  void keep();

  // Takes every change back, the latest first, and lets the locks go before it removes the
  // folders it made of the user's path (a locked folder holds its lock file until then).
  // Returns the paths that could not be put back as they were (empty when all were). Needs
  // no memory but to name those paths.
  std::vector<std::filesystem::path> undo() noexcept;

  // undo(), worded for the end of the failure's message: "; could not put back '{path}'" for
  // each path that could not be put back, or nothing.
  std::string undo_for_message();

 private:
  FolderTree& tree_for(const std::filesystem::path& base);
  void release_locks() noexcept;
  Expected<Unit, OutputError> put(const std::filesystem::path& base, std::string_view relative, std::string_view bytes,
                                  PreviousFile previous, std::optional<std::string>* archived);

  ChangeJournal journal_;  // before the trees: their open folders are the journal's
  std::vector<std::unique_ptr<FolderTree>> trees_;
  std::vector<OutputFolderLock> locks_;  // in the order taken
};

}  // namespace mivora
