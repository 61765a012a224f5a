/*
 * Keeps one process-wide active recorder, whose constructor stacks it over the previous one via
 * outer_ and whose destructor restores that one; every note appends to the active recorder under a
 * single mutex.
 */
#include "output/written_paths.h"

#include <mutex>

namespace mivora {

namespace {

std::mutex g_mutex;
WrittenPathRecorder* g_active = nullptr;

}  // namespace

WrittenPathRecorder::WrittenPathRecorder(std::filesystem::path base) : base_(std::move(base)) {
  const std::lock_guard lock(g_mutex);
  outer_ = g_active;
  g_active = this;
}

WrittenPathRecorder::~WrittenPathRecorder() {
  const std::lock_guard lock(g_mutex);
  g_active = outer_;
}

void note_written_path(const std::filesystem::path& base, std::string_view relative) {
  const std::lock_guard lock(g_mutex);
  // Only the innermost recorder is noted, and only for an exactly equal base; outer recorders miss
  // writes while it lives, even into their own base.
  if (g_active != nullptr && base == g_active->base_) g_active->paths_.emplace_back(relative);
}

}  // namespace mivora
