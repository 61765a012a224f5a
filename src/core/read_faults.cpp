#include "core/read_faults.h"

#include <atomic>
#include <mutex>

namespace mivora {

namespace {

// Asked for every file a run reads: without a hook the answer costs one atomic load.
std::atomic<bool> g_installed{false};
std::mutex g_mutex;
FileLookHook g_hook;

}  // namespace

void set_file_look_hook(FileLookHook hook) {
  const std::lock_guard lock(g_mutex);
  g_hook = std::move(hook);
  g_installed.store(static_cast<bool>(g_hook), std::memory_order_release);
}

std::error_code injected_look_failure(FileLook look, const std::filesystem::path& path) {
  if (!g_installed.load(std::memory_order_acquire)) return {};
  const std::lock_guard lock(g_mutex);
  return g_hook ? g_hook(look, path) : std::error_code();
}

}  // namespace mivora
