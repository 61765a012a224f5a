#include "project/output_folder.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "output/change_faults.h"
#include "output/folder_clearing.h"

namespace mivora::project {

namespace fs = std::filesystem;

namespace {

// As the standard library's file functions report it.
std::error_code last_error() { return {errno, std::generic_category()}; }

// The parent folders of `path` that do not exist yet, innermost first. "." and ".." name
// folders that exist by the time their parent does, so they are not among them.
std::vector<fs::path> missing_parents(const fs::path& path) {
  std::vector<fs::path> missing;
  for (fs::path p = path.parent_path(); !p.empty(); p = p.parent_path()) {
    std::error_code ec;
    if (fs::symlink_status(p, ec).type() != fs::file_type::not_found) break;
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
    if (fs::is_directory(own, ec)) {
      if (!fresh) return folder;
      ec = std::make_error_code(std::errc::file_exists);
    } else {
      // What the system says of a file on the way: "Not a directory".
      fs::create_directories(path, ec);
    }
  } else if (!ec) {
    ec = last_error();
  }
  folder.remove_if_unused();
  return unexpected(ec);
}

std::error_code OutputFolder::make_parents() {
  std::vector<fs::path> missing = missing_parents(path_);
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

bool OutputFolder::claim(const OutputFolderLock& lock) {
  // Only a new project's folder is removed whole: a failed run with --overwrite leaves its
  // files, as over a folder that was there.
  own_ = fresh_ && made_ && lock.folder_is_empty();
  return own_ || !fresh_;
}

void OutputFolder::clear_own(const OutputFolderLock& lock) const noexcept {
  if (own_) lock.remove_files();
}

std::error_code OutputFolder::make_subfolder(const fs::path& name) {
  const fs::path sub = path_ / name;
  if (::mkdir(sub.c_str(), 0777) != 0) {
    std::error_code failed = last_error();
    std::error_code ec;
    if (failed == std::errc::file_exists && fs::is_directory(sub, ec)) return {};
    return failed;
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
