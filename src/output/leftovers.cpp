#include "output/leftovers.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "output/folder_entries.h"

namespace mivora {

namespace {

struct HeldFolder {
  FolderIdentity folder;
  std::vector<FolderIdentity> cleared;
};

std::mutex g_mutex;
std::vector<HeldFolder> g_held;
// Asked for every folder a writer opens: outside a run the answer costs one atomic load.
std::atomic<bool> g_any_held{false};

}  // namespace

FolderIdentity identity_of(int fd) {
  struct stat info {};
  if (::fstat(fd, &info) != 0) return {};
  return {info.st_dev, info.st_ino};
}

void remove_leftovers(int folder, int depth) {
  const int listed = ::dup(folder);
  if (listed < 0) return;
  DIR* entries = ::fdopendir(listed);
  if (entries == nullptr) {
    ::close(listed);
    return;
  }
  ::rewinddir(entries);
  std::vector<std::string> subfolders;
  while (const dirent* entry = ::readdir(entries)) {
    const std::string_view name = entry->d_name;
    if (name == "." || name == "..") continue;
    if (is_temporary_name(name)) {
      if (auto there = entry_at(folder, std::string(name)); there && there->kind == EntryKind::Regular) {
        ::unlinkat(folder, entry->d_name, 0);
      }
    } else if (depth > 0 && (entry->d_type == DT_DIR || entry->d_type == DT_UNKNOWN)) {
      subfolders.emplace_back(name);
    }
  }
  ::closedir(entries);
  for (const std::string& name : subfolders) {
    const int sub = ::openat(folder, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (sub < 0) continue;
    remove_leftovers(sub, depth - 1);
    ::close(sub);
  }
}

void note_held_folder(FolderIdentity held) {
  const std::lock_guard lock(g_mutex);
  g_held.push_back({held, {held}});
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
  if (held == g_held.end()) return;
  const FolderIdentity opened = identity_of(folder);
  if (opened == FolderIdentity{}) return;
  if (std::find(held->cleared.begin(), held->cleared.end(), opened) != held->cleared.end()) return;
  held->cleared.push_back(opened);
  remove_leftovers(folder, 0);
}

}  // namespace mivora
