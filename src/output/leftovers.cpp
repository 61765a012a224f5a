#include "output/leftovers.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "output/folder_entries.h"
#include "output/lock_file.h"

namespace mivora {

namespace {

struct HeldFolder {
  FolderIdentity folder;
  bool clears = true;  // false inside a folder another run holds
  std::vector<FolderIdentity> cleared;
};

std::mutex g_mutex;
std::vector<HeldFolder> g_held;
// Asked for every folder a writer opens: outside a run the answer costs one atomic load.
std::atomic<bool> g_any_held{false};

// Calls `visit(name, may_be_folder)` for each entry of the open folder `folder` but "." and
// "..", until it returns false.
template <class Visit>
void for_each_entry(int folder, Visit visit) {
  const int listed = ::dup(folder);
  if (listed < 0) return;
  DIR* entries = ::fdopendir(listed);
  if (entries == nullptr) {
    ::close(listed);
    return;
  }
  ::rewinddir(entries);
  while (const dirent* entry = ::readdir(entries)) {
    const std::string_view name = entry->d_name;
    if (name == "." || name == "..") continue;
    if (!visit(name, entry->d_type == DT_DIR || entry->d_type == DT_UNKNOWN)) break;
  }
  ::closedir(entries);
}

// Whether the open folder holds something a clearing is for: a temporary file's name, or a
// lock file (a stale one goes with the locks taken to clear). Asked before any lock is taken:
// taking one makes and removes a file, which a folder with nothing to clear is spared.
bool worth_clearing(int folder) {
  bool worth = false;
  for_each_entry(folder, [&](std::string_view name, bool) {
    worth = is_temporary_name(name) || name == OUTPUT_LOCK_FILE_NAME;
    return !worth;
  });
  return worth;
}

// More folders than this between a folder and the root mean the way up is not leading there.
constexpr int MAX_LEVELS = 1024;

// Calls `visit(fd, identity)` for the open folder `folder`, then for each folder above it up
// to the root, until `visit` returns false.
template <class Visit>
void walk_up(int folder, Visit visit) {
  int at = folder;
  FolderIdentity below;
  for (int level = 0; level < MAX_LEVELS; ++level) {
    const FolderIdentity here = identity_of(at);
    if (here == FolderIdentity{} || here == below) break;  // the root is its own parent
    if (!visit(at, here)) break;
    const int up = ::openat(at, "..", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (at != folder) ::close(at);
    at = up;
    below = here;
    if (at < 0) break;
  }
  if (at >= 0 && at != folder) ::close(at);
}

// Takes the locks of the open folder `folder` and of each folder above it, up to `base`
// (held by the run, so not taken again): a run that holds any of them may be writing in
// `folder`. False, with nothing taken, when one of them cannot be had at once or when the
// way up does not lead to `base` (the folder was moved away meanwhile).
bool lock_way_up(int folder, FolderIdentity base, std::vector<BriefFolderLock>& locks) {
  bool reached = false;
  walk_up(folder, [&](int at, FolderIdentity here) {
    reached = here == base;
    if (reached) return false;
    auto lock = BriefFolderLock::try_take(at);
    if (!lock) return false;
    locks.push_back(std::move(*lock));
    return true;
  });
  if (!reached) locks.clear();
  return reached;
}

}  // namespace

FolderIdentity identity_of(int fd) {
  auto status = open_file_status(fd);
  return status ? status->identity : FolderIdentity{};
}

void remove_leftovers(int folder, int depth) {
  std::vector<std::string> subfolders;
  for_each_entry(folder, [&](std::string_view name, bool may_be_folder) {
    if (is_temporary_name(name)) {
      const std::string named(name);
      if (auto there = entry_at(folder, named); there && there->kind == EntryKind::Regular) {
        ::unlinkat(folder, named.c_str(), 0);
      }
    } else if (depth > 0 && may_be_folder) {
      subfolders.emplace_back(name);
    }
    return true;
  });
  for (const std::string& name : subfolders) {
    const int sub = ::openat(folder, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (sub < 0) continue;
    // Not entered when another run holds it: what lies below is that run's to clear.
    if (depth > 1 || worth_clearing(sub)) {
      if (auto lock = BriefFolderLock::try_take(sub)) remove_leftovers(sub, depth - 1);
    }
    ::close(sub);
  }
}

namespace {

bool held_here(FolderIdentity folder) {
  const std::lock_guard lock(g_mutex);
  return std::any_of(g_held.begin(), g_held.end(), [&](const HeldFolder& h) { return h.folder == folder; });
}

// Whether the lock file in the open folder `folder` is locked by someone: a shared lock that
// cannot be had at once says so, without making a file or keeping anyone out for long.
bool lock_file_held(int folder) {
  const int fd = ::openat(folder, OUTPUT_LOCK_FILE_NAME, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return false;
  bool held = false;
  if (auto status = open_file_status(fd); status && status->kind == PathKind::RegularFile) {
    if (::flock(fd, LOCK_SH | LOCK_NB) == 0) {
      ::flock(fd, LOCK_UN);
    } else {
      held = errno == EWOULDBLOCK;
    }
  }
  ::close(fd);
  return held;
}

}  // namespace

bool inside_another_runs_folder(int folder) {
  bool inside = false;
  walk_up(folder, [&](int at, FolderIdentity here) {
    if (at == folder) return true;  // the caller's own
    inside = !held_here(here) && lock_file_held(at);
    return !inside;
  });
  return inside;
}

void note_held_folder(FolderIdentity held, bool clears) {
  const std::lock_guard lock(g_mutex);
  g_held.push_back({held, clears, {held}});
  g_any_held.store(true, std::memory_order_release);
}

void note_let_go(FolderIdentity held) {
  const std::lock_guard lock(g_mutex);
  auto it = std::find_if(g_held.begin(), g_held.end(), [&](const HeldFolder& h) { return h.folder == held; });
  if (it != g_held.end()) g_held.erase(it);
  g_any_held.store(!g_held.empty(), std::memory_order_release);
}

void clear_once(FolderIdentity base, int folder) {
  if (!g_any_held.load(std::memory_order_acquire)) return;
  // Cleared under the mutex: another writer of the run that opens the same folder waits
  // until the leftovers are gone before it puts anything there.
  const std::lock_guard lock(g_mutex);
  auto held = std::find_if(g_held.begin(), g_held.end(), [&](const HeldFolder& h) { return h.folder == base; });
  if (held == g_held.end() || !held->clears) return;
  const FolderIdentity opened = identity_of(folder);
  if (opened == FolderIdentity{}) return;
  if (std::find(held->cleared.begin(), held->cleared.end(), opened) != held->cleared.end()) return;
  // Noted as cleared also when passed over: a later clearing could take the run's own
  // temporary files, made there meanwhile, for leftovers.
  held->cleared.push_back(opened);
  if (!worth_clearing(folder)) return;
  std::vector<BriefFolderLock> locks;
  if (lock_way_up(folder, base, locks)) remove_leftovers(folder, 0);
}

}  // namespace mivora
