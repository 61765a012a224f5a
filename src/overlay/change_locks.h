#pragma once

// The folders an `auth` run changes, locked through its change set (output/file_changes.h)
// until the changes are kept or taken back.

#include <filesystem>
#include <string>

#include "core/expected.h"
#include "output/file_changes.h"

namespace mivora::overlay {

// Makes `folder` when it is missing (taken back with the changes) and locks it; on a file
// system without advisory locks prints the WARNING that runs are not guarded against each
// other and goes on. Fails with the writer's message.
Expected<Unit, std::string> lock_changed_folder(FileChanges& changes, const std::filesystem::path& folder);

// The folder of app-config.json at `path`, locked as above: the projects of one front end
// share that file, so the run reads it again under this lock before it plans its new text.
// Nothing to lock for a path without a parent folder (planning the write refuses it).
Expected<Unit, std::string> lock_app_config_folder(FileChanges& changes, const std::filesystem::path& path);

}  // namespace mivora::overlay
