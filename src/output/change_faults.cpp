#include "output/change_faults.h"

#include <atomic>
#include <memory>
#include <mutex>

namespace mivora {

namespace {

// Asked for every file a run writes: without a hook the answer costs one atomic load.
std::atomic<bool> g_installed{false};
std::mutex g_mutex;
FileChangeHook g_hook;
LockHook g_lock_hook;

}  // namespace

void set_file_change_hook(FileChangeHook hook) {
  const std::lock_guard lock(g_mutex);
  g_hook = std::move(hook);
  g_installed.store(static_cast<bool>(g_hook), std::memory_order_release);
}

std::error_code injected_change_failure(FileChange change) {
  if (!g_installed.load(std::memory_order_acquire)) return {};
  const std::lock_guard lock(g_mutex);
  return g_hook ? g_hook(change) : std::error_code();
}

void set_lock_hook(LockHook hook) {
  const std::lock_guard lock(g_mutex);
  g_lock_hook = std::move(hook);
}

void set_lock_failure(std::error_code error) {
  if (!error) return set_lock_hook({});
  set_lock_hook([error] { return error; });
}

std::error_code injected_lock_failure() {
  LockHook hook;
  {
    const std::lock_guard lock(g_mutex);
    hook = g_lock_hook;
  }
  // Called outside the mutex: a hook may take its time, or start another run meanwhile.
  return hook ? hook() : std::error_code();
}

}  // namespace mivora
