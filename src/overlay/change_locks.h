#pragma once

// The folders an `auth` run changes, locked through its change set (output/file_changes.h)
// until the changes are kept or taken back.
//
// A run that changes files in two folders holds two locks. Every run takes its locks in one
// order, that of the folders' identities (device, then inode), so that two runs can never
// each hold one lock and wait for the other's: `generate` takes only its output folder's.

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/expected.h"
#include "output/file_changes.h"
#include "output/folder_tree.h"

namespace mivora::overlay {

// Makes `folder` when it is missing (taken back with the changes) and locks it; on a file
// system without advisory locks prints the WARNING that runs are not guarded against each
// other and goes on. Fails with the writer's message.
Expected<Unit, std::string> lock_changed_folder(FileChanges& changes, const std::filesystem::path& folder);

// The identities of the folders locked by lock_in_identity_order.
using LockedFolders = std::vector<FolderIdentity>;

// What a run does with a folder it is to lock that is not there: an install makes it (Make:
// it writes there), a removal leaves it out (LeaveOut: nothing there to remove).
enum class MissingChangedFolders { Make, LeaveOut };

// Locks `folders` as lock_changed_folder does, in identity order, each folder once however
// many of the paths lead to it, making or leaving out those that are missing as `missing`
// says. A folder whose status cannot be read fails the run ("I/O error at '{}': {}").
Expected<LockedFolders, std::string> lock_in_identity_order(FileChanges& changes,
                                                            const std::vector<std::filesystem::path>& folders,
                                                            MissingChangedFolders missing);

// Which folders a run changes, as the files there now decide it; fails when a file that
// decides it cannot be looked at.
using FolderLook = std::function<Expected<std::vector<std::filesystem::path>, std::string>()>;

// A fresh change set holding the locks of the folders `look` finds. Which folders those are
// can change until the locks are held (another run makes or removes a file that decides it),
// so `look` is asked again under the locks: when it finds a folder that is not locked, the
// locks are let go and the whole is done once more. Nothing (a null pointer) when the second
// look, too, finds a folder not locked. Fails with the first failure of `look`.
Expected<std::unique_ptr<FileChanges>, std::string> lock_looked_at_folders(const FolderLook& look,
                                                                           MissingChangedFolders missing);

// The folders an `auth` run for `project` changes, locked by lock_looked_at_folders: the
// project folder and the folder of the app-config.json that carries the marker
// (marked_app_config). Fails with "the folders to lock for '{project folder}' keep changing;
// try again" when they keep changing, and as marked_app_config does.
Expected<std::unique_ptr<FileChanges>, std::string> lock_auth_folders(std::string_view frontend_path,
                                                                      std::string_view project,
                                                                      MissingChangedFolders missing);

}  // namespace mivora::overlay
