#include "project/output_folder.h"

#include <sys/stat.h>

#include <cerrno>

namespace mivora::project {

namespace fs = std::filesystem;

namespace {

// The folders of `path` that do not exist yet, innermost first. "." and ".." name folders
// that exist by the time their parent does, so they are not among them.
std::vector<fs::path> missing_folders(const fs::path& path) {
  std::vector<fs::path> missing;
  for (fs::path p = path; !p.empty(); p = p.parent_path()) {
    std::error_code ec;
    if (fs::symlink_status(p, ec).type() != fs::file_type::not_found) break;
    const fs::path name = p.filename();
    if (!name.empty() && name != "." && name != "..") missing.push_back(p);
    if (p == p.parent_path()) break;
  }
  return missing;
}

// Removes `folder` when it holds only empty folders, bottom up; true when it is gone. Only
// real folders are descended into and only empty ones removed, so a file or a link anywhere
// below keeps everything above it.
bool remove_empty_tree(const fs::path& folder) {
  std::vector<fs::path> subfolders;
  std::error_code ec;
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    if (it->symlink_status(ec).type() != fs::file_type::directory) return false;
    subfolders.push_back(it->path());
  }
  if (ec) return false;
  bool empty = true;
  for (const fs::path& sub : subfolders) empty = remove_empty_tree(sub) && empty;
  // remove() of a folder removes it only when it is empty.
  return empty && fs::remove(folder, ec) && !ec;
}

}  // namespace

Expected<OutputFolder, std::error_code> OutputFolder::create(const fs::path& path, FolderMode mode) {
  OutputFolder folder;
  const bool fresh = mode == FolderMode::MustBeNew;
  folder.fresh_ = fresh;
  // "out/" and "out/." make the folder "out".
  fs::path own = path.lexically_normal();
  if (!own.has_filename() && own.has_parent_path()) own = own.parent_path();
  folder.created_ = missing_folders(own);
  folder.path_ = own;
  std::error_code ec;
  const fs::path parent = own.parent_path();
  if (!parent.empty()) fs::create_directories(parent, ec);
  if (!ec && ::mkdir(own.c_str(), 0777) == 0) {
    folder.made_ = true;
    return folder;
  }
  if (!ec && errno == EEXIST) {
    // Not this run's: another run may have made it since the missing folders were noted.
    if (!folder.created_.empty() && folder.created_.front() == own) folder.created_.erase(folder.created_.begin());
    if (fs::is_directory(own, ec)) {
      if (!fresh) return folder;
      ec = std::make_error_code(std::errc::file_exists);
    } else {
      // What the system says of a file on the way: "Not a directory".
      fs::create_directories(path, ec);
    }
  } else if (!ec) {
    ec = std::error_code(errno, std::system_category());
  }
  folder.remove_if_unused();
  return unexpected(ec);
}

bool OutputFolder::claim(const OutputFolderLock& lock) {
  // Only a new project's folder is removed whole: a failed run with --overwrite leaves its
  // files, as over a folder that was there.
  own_ = fresh_ && made_ && lock.folder_is_empty();
  return own_ || !fresh_;
}

void OutputFolder::clear_own(const OutputFolderLock& lock) const {
  if (own_) lock.empty_folder();
}

void OutputFolder::remove_made() const {
  std::error_code ec;
  if (made_) fs::remove_all(path_, ec);
  remove_if_unused();
}

void OutputFolder::remove_if_unused() const {
  for (const fs::path& folder : created_) {
    std::error_code ec;
    // Not there: a failed creation stopped above it.
    if (fs::symlink_status(folder, ec).type() != fs::file_type::directory) continue;
    if (!remove_empty_tree(folder)) return;
  }
}

}  // namespace mivora::project
