/*
 * Resolves relative output paths to an open folder plus a last name, opening each folder below the
 * output folder with links refused and caching the descriptors by their joined path. The base is
 * opened lazily under the tree's mutex, and its identity is kept so that each newly opened folder
 * can be cleared of killed runs' temporary files. With a journal, each change is reserved before
 * it is made and recorded only once it succeeds.
 */
#include "output/folder_tree.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <optional>

#include "core/path_kind.h"
#include "output/file_io.h"
#include "output/folder_entries.h"
#include "output/refusals.h"

namespace mivora {

namespace fs = std::filesystem;

namespace {

std::error_code last_error() { return {errno, std::system_category()}; }

bool is_separator(char c) { return c == '/' || c == '\\'; }

int open_folder_at(int parent, const std::string& name) {
  return ::openat(parent, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
}

std::mutex g_open_mutex;
std::vector<FolderTree*> g_open;  // the trees of the runs going on, latest last

}  // namespace

std::vector<std::string_view> path_components(std::string_view relative) {
  std::vector<std::string_view> parts;
  std::size_t start = 0;
  // The loop runs one past the end so the last component is cut as if a separator followed it:
  // "a//./b" gives "a" and "b", the empty and "." pieces dropped.
  for (std::size_t i = 0; i <= relative.size(); ++i) {
    if (i < relative.size() && !is_separator(relative[i])) continue;
    std::string_view part = relative.substr(start, i - start);
    start = i + 1;
    if (!part.empty() && part != ".") parts.push_back(part);
  }
  return parts;
}

FolderTree::FolderTree(fs::path base) : base_(std::move(base)) {}

FolderTree::~FolderTree() {
  for (auto& [key, fd] : folders_) ::close(fd);
  if (base_fd_ >= 0) ::close(base_fd_);
}

fs::path FolderTree::path_of(std::string_view relative) const {
  fs::path joined = base_;
  for (std::string_view part : path_components(relative)) joined /= fs::path(std::string(part));
  return joined;
}

Expected<int, OutputError> FolderTree::open_base(MissingFolders missing) {
  // Opened once and reused; a failed open leaves base_fd_ at -1, so a later call tries again.
  if (base_fd_ >= 0) return base_fd_;
  const fs::path& shown = base_.empty() ? fs::path(".") : base_;
  base_fd_ = ::open(shown.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  // Only a missing folder is made; any other open error, or a failure to open it after making it,
  // is reported with the folder's path.
  if (base_fd_ < 0 && errno == ENOENT && missing == MissingFolders::Make) {
    // The output folder and its parents are the user's path: made as named, links and all.
    if (std::error_code made = make_folder_path(shown)) return unexpected(OutputError::io(shown, made));
    base_fd_ = ::open(shown.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  }
  if (base_fd_ < 0) return unexpected(OutputError::io(shown, last_error()));
  // Which held folder this is decides where killed runs' files are cleared: not known, the
  // tree is not used.
  auto status = open_file_status(base_fd_);
  if (!status) {
    ::close(base_fd_);
    base_fd_ = -1;
    return unexpected(OutputError::io(shown, status.error()));
  }
  base_identity_ = status->identity;
  return base_fd_;
}

Expected<FolderTree::Place, OutputError> FolderTree::place_of(std::string_view relative, MissingFolders missing) {
  const std::vector<std::string_view> parts = path_components(relative);
  const std::lock_guard lock(mutex_);
  auto base = open_base(missing);
  if (!base) return unexpected(std::move(base).error());
  if (parts.empty()) return Place{*base, std::string()};

  int folder = *base;
  std::string key;
  // Only the components before the last are folders to open. Keys are the joined prefixes:
  // "assets", then "assets/css" for "assets/css/site.css".
  for (std::size_t i = 0; i + 1 < parts.size(); ++i) {
    if (!key.empty()) key += '/';
    key.append(parts[i]);
    if (auto it = folders_.find(key); it != folders_.end()) {
      folder = it->second;
      continue;
    }
    const std::string name(parts[i]);
    int opened = open_folder_at(folder, name);
    // A folder is journalled only when this call made it; one another writer made first fails with
    // file_exists, which is taken as success and then opened.
    if (opened < 0 && errno == ENOENT && missing == MissingFolders::Make) {
      std::optional<ChangeJournal::Reservation> reserved;
      if (journal_ != nullptr) reserved.emplace(journal_->reserve(folder, name, &base_, key));
      std::error_code failed = make_folder_entry(folder, name);
      if (!failed && reserved) journal_->made_subfolder(std::move(*reserved));
      if (failed && failed != std::errc::file_exists) return unexpected(OutputError::io(path_of(key), failed));
      opened = open_folder_at(folder, name);
    }
    if (opened < 0) {
      std::error_code failed = last_error();
      // A link in a component's place makes the O_NOFOLLOW open fail with one of these errors; the
      // entry is looked at to report it as a refused link instead.
      if (failed == std::errc::not_a_directory || failed == std::errc::too_many_symbolic_link_levels) {
        auto entry = entry_at(folder, name);
        if (entry && entry->kind == EntryKind::Link) failed = OutputRefusal::SymbolicLink;
      }
      return unexpected(OutputError::io(path_of(key), failed));
    }
    clear_once(base_identity_, opened);
    folders_.emplace(key, opened);
    folder = opened;
  }
  return Place{folder, std::string(parts.back())};
}

Expected<Placed, PlaceFailure> FolderTree::put_file(const Place& place, std::string_view relative,
                                                    std::string_view bytes, PlaceOptions options) {
  // Without a journal the file is placed as the options say, with nothing recorded.
  if (journal_ == nullptr) return place_file(place.folder, place.name, bytes, options);
  const PreviousFile previous = options.keep_previous_as ? PreviousFile::Archived : PreviousFile::Dropped;
  // A replaced file must last until the changes are kept or taken back, so one the caller would
  // drop is kept under a temporary name, still recorded as Dropped.
  if (!options.keep_previous_as) options.keep_previous_as = [](std::uint32_t) { return temporary_name(); };
  ChangeJournal::Reservation reserved = journal_->reserve(place.folder, place.name, &base_, relative);
  auto placed = place_file(place.folder, place.name, bytes, options);
  if (placed) journal_->put_file(std::move(reserved), placed->previous_as, previous);
  return placed;
}

OpenOutputFolder::OpenOutputFolder(fs::path base, ChangeJournal* journal) : tree_(std::move(base)) {
  tree_.record_into(journal);
  const std::lock_guard lock(g_open_mutex);
  g_open.push_back(&tree_);
}

OpenOutputFolder::~OpenOutputFolder() {
  const std::lock_guard lock(g_open_mutex);
  std::erase(g_open, &tree_);
}

FolderTree* open_tree_of(const fs::path& base) {
  const std::lock_guard lock(g_open_mutex);
  // Searched from the latest, so the newest run on a base wins; bases match only when spelled
  // alike.
  for (auto it = g_open.rbegin(); it != g_open.rend(); ++it) {
    if ((*it)->base().native() == base.native()) return *it;
  }
  return nullptr;
}

}  // namespace mivora
