#include "output/change_journal.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <utility>

#include "output/change_faults.h"
#include "output/folder_clearing.h"
#include "output/leftovers.h"
#include "output/lock_file.h"

namespace mivora {

namespace fs = std::filesystem;

namespace {

// Names are small: one block holds those of hundreds of files.
constexpr std::size_t BLOCK_BYTES = 64 * 1024;
// A previous file's second name: its archive name (the name and ".archive." with up to ten
// digits) or a temporary name (33 bytes).
constexpr std::size_t KEPT_NAME_EXTRA = 48;

}  // namespace

// A path that could not be put back, noted without letting a failed allocation end the way
// back half done: short of memory, the path goes unnamed.
void ChangeJournal::note(std::vector<fs::path>& paths, const Step& step) noexcept {
  try {
    paths.push_back(step.shown());
  } catch (...) {}
}

std::string could_not_put_back(const fs::path& path) { return "could not put back '" + path.string() + "'"; }

fs::path ChangeJournal::Step::shown() const {
  if (base == nullptr) return fs::path(relative);
  fs::path joined = *base;
  joined /= fs::path(relative);
  return joined;
}

ChangeJournal::Reservation::Reservation(Reservation&& other) noexcept
    : journal_(std::exchange(other.journal_, nullptr)),
      room_(other.room_),
      folder_(other.folder_),
      name_(other.name_),
      base_(other.base_),
      relative_(other.relative_) {}

ChangeJournal::Reservation::~Reservation() {
  if (journal_ != nullptr) journal_->let_go(room_);
}

ChangeJournal::Reservation ChangeJournal::reserve(int folder, std::string_view name, const fs::path* base,
                                                  std::string_view relative) {
  Reservation reserved;
  reserved.folder_ = folder;
  reserved.name_ = name;
  reserved.base_ = base;
  reserved.relative_ = relative;
  // Each text with its terminating zero.
  reserved.room_ = 2 * name.size() + relative.size() + KEPT_NAME_EXTRA + 3;
  const std::lock_guard lock(mutex_);
  const std::size_t bytes = promised_bytes_ + reserved.room_;
  // Everything promised fits in the last block, so that what is recorded never asks the heap.
  if (blocks_.empty() || blocks_.back().size - blocks_.back().used < bytes) {
    Block block;
    block.size = std::max(BLOCK_BYTES, 2 * bytes);
    block.bytes = std::make_unique<char[]>(block.size);
    blocks_.reserve(blocks_.size() + 1);
    blocks_.push_back(std::move(block));
  }
  const std::size_t steps = steps_.size() + promised_steps_ + 1;
  if (steps_.capacity() < steps) steps_.reserve(2 * steps);
  promised_bytes_ = bytes;
  ++promised_steps_;
  reserved.journal_ = this;
  return reserved;
}

ChangeJournal::Reservation ChangeJournal::reserve(const fs::path& folder) {
  return reserve(-1, {}, nullptr, folder.native());
}

void ChangeJournal::let_go(std::size_t bytes) {
  const std::lock_guard lock(mutex_);
  promised_bytes_ -= std::min(bytes, promised_bytes_);
  if (promised_steps_ > 0) --promised_steps_;
}

const char* ChangeJournal::store_locked(std::string_view text) {
  Block& block = blocks_.back();
  char* at = block.bytes.get() + block.used;
  // An empty text may have no bytes at all to copy from.
  if (!text.empty()) std::memcpy(at, text.data(), text.size());
  at[text.size()] = '\0';
  block.used += text.size() + 1;
  return at;
}

void ChangeJournal::record(Reservation& reserved, Kind kind, std::string_view kept_as) {
  const std::lock_guard lock(mutex_);
  Step step;
  step.kind = kind;
  step.folder = reserved.folder_;
  step.name = store_locked(reserved.name_);
  step.kept_as = store_locked(kept_as);
  step.base = reserved.base_;
  const char* relative = store_locked(reserved.relative_);
  step.relative = std::string_view(relative, reserved.relative_.size());
  steps_.push_back(step);
  promised_bytes_ -= std::min(reserved.room_, promised_bytes_);
  if (promised_steps_ > 0) --promised_steps_;
  reserved.journal_ = nullptr;
}

void ChangeJournal::made_folder(Reservation reserved) { record(reserved, Kind::MadeFolder, {}); }

void ChangeJournal::made_subfolder(Reservation reserved) { record(reserved, Kind::MadeSubfolder, {}); }

void ChangeJournal::put_file(Reservation reserved, std::string_view previous_as, PreviousFile previous) {
  const Kind kind = previous_as.empty()                  ? Kind::Created
                    : previous == PreviousFile::Archived ? Kind::Archived
                                                         : Kind::Replaced;
  record(reserved, kind, previous_as);
}

void ChangeJournal::removed_file(Reservation reserved, std::string_view kept_as) {
  record(reserved, Kind::Removed, kept_as);
}

void ChangeJournal::keep() {
  const std::lock_guard lock(mutex_);
  for (const Step& step : steps_) {
    if (step.kind == Kind::Replaced || step.kind == Kind::Removed) ::unlinkat(step.folder, step.kept_as, 0);
  }
  steps_.clear();
}

std::vector<fs::path> ChangeJournal::undo_files(UnknownFiles unknown) noexcept {
  const std::lock_guard lock(mutex_);
  std::vector<fs::path> not_restored;
  for (auto it = steps_.rbegin(); it != steps_.rend(); ++it) {
    const Step& step = *it;
    if (step.kind == Kind::MadeFolder) continue;
    if (injected_change_failure(FileChange::Restore)) {
      note(not_restored, step);
      continue;
    }
    int failed = 0;
    switch (step.kind) {
      case Kind::MadeFolder: break;
      case Kind::MadeSubfolder: failed = remove_made_subfolder(step, unknown); break;
      case Kind::Created: failed = ::unlinkat(step.folder, step.name, 0); break;
      case Kind::Replaced:
      case Kind::Archived:
      case Kind::Removed:
        // The previous file takes its name back in one step, whatever stands there now.
        failed = ::renameat(step.folder, step.kept_as, step.folder, step.name);
        break;
    }
    if (failed != 0) note(not_restored, step);
  }
  // The user's folders stay listed for remove_made_folders.
  std::erase_if(steps_, [](const Step& step) { return step.kind != Kind::MadeFolder; });
  return not_restored;
}

int ChangeJournal::remove_made_subfolder(const Step& step, UnknownFiles unknown) noexcept {
  // Made after its folder, a file the run recorded there is gone by now.
  if (::unlinkat(step.folder, step.name, AT_REMOVEDIR) == 0) return 0;
  if (unknown == UnknownFiles::Kept || (errno != ENOTEMPTY && errno != EEXIST)) return -1;
  const int folder = ::openat(step.folder, step.name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  if (folder < 0) return -1;
  // Another run that holds the folder, or one above it, may be writing there (its own output
  // folder, made inside this run's): what is in it is that run's.
  if (!inside_another_runs_folder(folder)) {
    if (auto held = BriefFolderLock::try_take(folder)) remove_files_in(folder);
  }
  ::close(folder);
  return ::unlinkat(step.folder, step.name, AT_REMOVEDIR);
}

std::vector<fs::path> ChangeJournal::remove_made_folders() noexcept {
  const std::lock_guard lock(mutex_);
  std::vector<fs::path> not_removed;
  // Made outermost first: removed innermost first.
  for (auto it = steps_.rbegin(); it != steps_.rend(); ++it) {
    const Step& step = *it;
    if (step.kind != Kind::MadeFolder) continue;
    if (::rmdir(step.relative.data()) != 0 && errno != ENOTEMPTY && errno != EEXIST) note(not_removed, step);
  }
  steps_.clear();
  return not_removed;
}

}  // namespace mivora
