#include "project/output_folder.h"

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

Expected<OutputFolder, std::error_code> OutputFolder::create(const fs::path& path) {
  OutputFolder folder;
  folder.created_ = missing_folders(path);
  std::error_code ec;
  fs::create_directories(path, ec);
  if (ec) {
    folder.remove_if_unused();
    return unexpected(ec);
  }
  return folder;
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
