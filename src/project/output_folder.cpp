#include "project/output_folder.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "core/path_kind.h"
#include "output/change_faults.h"
#include "output/folder_clearing.h"

namespace mivora::project {

namespace fs = std::filesystem;

namespace {

// As the standard library's file functions report it.
std::error_code last_error() { return {errno, std::generic_category()}; }

// The parent folders of `path` that do not exist yet, innermost first. "." and ".." name
// folders that exist by the time their parent does, so they are not among them. A parent
// whose status cannot be read fails: taken for missing it would be made and counted as the
// run's, taken for there the run would go on in a place it has not seen.
Expected<std::vector<fs::path>, std::error_code> missing_parents(const fs::path& path) {
  std::vector<fs::path> missing;
  for (fs::path p = path.parent_path(); !p.empty(); p = p.parent_path()) {
    auto kind = path_kind(p, Links::NotFollowed);
    if (!kind) return unexpected(kind.error());
    if (*kind != PathKind::Absent) break;
    const fs::path name = p.filename();
    if (!name.empty() && name != "." && name != "..") missing.push_back(p);
    if (p == p.parent_path()) break;
  }
  return missing;
}

// Removes the folder at `path` when it is empty; true when it is gone (also when another
// run removed it first).
bool remove_if_empty(const fs::path& path) noexcept { return ::rmdir(path.c_str()) == 0 || errno == ENOENT; }

}  // namespace

Expected<OutputFolder, std::error_code> OutputFolder::create(const fs::path& path, FolderMode mode) {
  OutputFolder folder;
  const bool fresh = mode == FolderMode::MustBeNew;
  folder.fresh_ = fresh;
  // "out/" and "out/." make the folder "out".
  fs::path own = path.lexically_normal();
  if (!own.has_filename() && own.has_parent_path()) own = own.parent_path();
  folder.path_ = own;
  std::error_code ec = folder.make_parents();
  if (!ec) ec = injected_change_failure(FileChange::MakeFolder);
  if (!ec && ::mkdir(own.c_str(), 0777) == 0) {
    folder.made_ = true;
    return folder;
  }
  if (!ec && errno == EEXIST) {
    // Not this run's: it was there, or another run made it a moment ago.
    auto kind = path_kind(own);
    if (!kind) {
      ec = kind.error();
    } else if (*kind == PathKind::Folder) {
      if (!fresh) return folder;
      ec = std::make_error_code(std::errc::file_exists);
    } else {
      ec = std::make_error_code(std::errc::not_a_directory);
    }
  } else if (!ec) {
    ec = last_error();
  }
  folder.remove_if_unused();
  return unexpected(ec);
}

std::error_code OutputFolder::make_parents() {
  auto found = missing_parents(path_);
  if (!found) return found.error();
  std::vector<fs::path> missing = std::move(*found);
  created_.reserve(missing.size());
  // Outermost first, one mkdir each: a folder counts as made by this run only when its own
  // mkdir made it. Another run that starts a project beside this one may make the same
  // folders at the same moment, and each run may remove only those it made.
  // A folder made is noted without asking for memory (the room is reserved, the path moved
  // in), so that one made is never left unnoted for want of it.
  for (auto it = missing.rbegin(); it != missing.rend(); ++it) {
    if (std::error_code injected = injected_change_failure(FileChange::MakeFolder)) return injected;
    if (::mkdir(it->c_str(), 0777) == 0) {
      created_.insert(created_.begin(), std::move(*it));
    } else if (errno != EEXIST) {
      return last_error();
    }
  }
  return {};
}

Expected<bool, std::error_code> OutputFolder::claim(const OutputFolderLock& lock) {
  // Only a new project's folder is removed whole: a failed run with --overwrite leaves its
  // files, as over a folder that was there.
  if (!fresh_) return true;
  if (!made_) return false;
  auto empty = lock.folder_is_empty();
  if (!empty) return unexpected(empty.error());
  own_ = *empty;
  return own_;
}

void OutputFolder::clear_own(const OutputFolderLock& lock) const noexcept {
  if (own_) lock.remove_files();
}

std::error_code OutputFolder::make_subfolder(const fs::path& name) {
  const fs::path sub = path_ / name;
  if (::mkdir(sub.c_str(), 0777) != 0) {
    std::error_code failed = last_error();
    if (failed != std::errc::file_exists) return failed;
    auto kind = path_kind(sub);
    if (!kind) return kind.error();
    return *kind == PathKind::Folder ? std::error_code() : failed;
  }
  made_subfolders_.push_back(name);
  return {};
}

void OutputFolder::remove_made() const {
  if (made_) {
    const int folder = ::open(path_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder >= 0) {
      for (auto it = made_subfolders_.rbegin(); it != made_subfolders_.rend(); ++it) {
        const int sub = ::openat(folder, it->c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        if (sub < 0) continue;
        remove_files_in(sub);
        ::close(sub);
        ::unlinkat(folder, it->c_str(), AT_REMOVEDIR);
      }
      remove_files_in(folder);
      ::close(folder);
    }
  }
  remove_if_unused();
}

void OutputFolder::remove_if_unused() const noexcept {
  // Innermost first: a folder that holds anything (another run's project, or an empty
  // folder of another run's) keeps itself and every folder above it.
  if (made_ && !remove_if_empty(path_)) return;
  for (const fs::path& folder : created_) {
    if (!remove_if_empty(folder)) return;
  }
}

}  // namespace mivora::project
