#include "output/written_paths.h"

namespace mivora {

namespace {

WrittenPathRecorder* g_active = nullptr;

}  // namespace

WrittenPathRecorder::WrittenPathRecorder(std::filesystem::path base) : base_(std::move(base)), outer_(g_active) {
  g_active = this;
}

WrittenPathRecorder::~WrittenPathRecorder() { g_active = outer_; }

void note_written_path(const std::filesystem::path& base, std::string_view relative) {
  if (g_active != nullptr && base == g_active->base_) g_active->paths_.emplace_back(relative);
}

}  // namespace mivora
