#include "output/change_journal.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

#include "output/change_faults.h"

namespace mivora {

namespace fs = std::filesystem;

namespace {

// A path that could not be put back, noted without letting a failed allocation end the way
// back half done.
void note(std::vector<fs::path>& paths, const fs::path& path) noexcept {
  try {
    paths.push_back(path);
  } catch (...) {}
}

}  // namespace

ChangeJournal::Entry ChangeJournal::entry(int folder, std::string name, fs::path shown) {
  Entry entry;
  entry.step_.folder = folder;
  entry.step_.name = std::move(name);
  entry.step_.shown = std::move(shown);
  // Room for the name a previous file is kept under (an archive or a temporary name).
  entry.step_.kept_as.reserve(entry.step_.name.size() + 40);
  const std::lock_guard lock(mutex_);
  // Room for this step and every other one prepared and not yet recorded.
  ++outstanding_;
  const std::size_t wanted = steps_.size() + outstanding_;
  if (steps_.capacity() < wanted) steps_.reserve(wanted * 2);
  return entry;
}

void ChangeJournal::add(Step step) {
  const std::lock_guard lock(mutex_);
  if (outstanding_ > 0) --outstanding_;
  steps_.push_back(std::move(step));
}

void ChangeJournal::made_folder(Entry entry) {
  entry.step_.kind = Kind::MadeFolder;
  add(std::move(entry.step_));
}

void ChangeJournal::made_subfolder(Entry entry) {
  entry.step_.kind = Kind::MadeSubfolder;
  add(std::move(entry.step_));
}

void ChangeJournal::put_file(Entry entry, std::string_view previous_as, PreviousFile previous) {
  Step& step = entry.step_;
  step.kind = previous_as.empty()                  ? Kind::Created
              : previous == PreviousFile::Archived ? Kind::Archived
                                                   : Kind::Replaced;
  step.kept_as.assign(previous_as);
  add(std::move(step));
}

void ChangeJournal::removed_file(Entry entry, std::string_view kept_as) {
  entry.step_.kind = Kind::Removed;
  entry.step_.kept_as.assign(kept_as);
  add(std::move(entry.step_));
}

void ChangeJournal::keep() {
  const std::lock_guard lock(mutex_);
  for (const Step& step : steps_) {
    if (step.kind == Kind::Replaced || step.kind == Kind::Removed) ::unlinkat(step.folder, step.kept_as.c_str(), 0);
  }
  steps_.clear();
  outstanding_ = 0;
}

std::vector<fs::path> ChangeJournal::undo_files() {
  const std::lock_guard lock(mutex_);
  std::vector<fs::path> not_restored;
  for (auto it = steps_.rbegin(); it != steps_.rend(); ++it) {
    const Step& step = *it;
    if (step.kind == Kind::MadeFolder) continue;
    if (injected_change_failure(FileChange::Restore)) {
      note(not_restored, step.shown);
      continue;
    }
    int failed = 0;
    switch (step.kind) {
      case Kind::MadeFolder: break;
      case Kind::MadeSubfolder: failed = ::unlinkat(step.folder, step.name.c_str(), AT_REMOVEDIR); break;
      case Kind::Created: failed = ::unlinkat(step.folder, step.name.c_str(), 0); break;
      case Kind::Replaced:
      case Kind::Archived:
      case Kind::Removed:
        // The previous file takes its name back in one step, whatever stands there now.
        failed = ::renameat(step.folder, step.kept_as.c_str(), step.folder, step.name.c_str());
        break;
    }
    if (failed != 0) note(not_restored, step.shown);
  }
  // The user's folders stay listed for remove_made_folders.
  std::erase_if(steps_, [](const Step& step) { return step.kind != Kind::MadeFolder; });
  outstanding_ = 0;
  return not_restored;
}

std::vector<fs::path> ChangeJournal::remove_made_folders() {
  const std::lock_guard lock(mutex_);
  std::vector<fs::path> not_removed;
  // Made outermost first: removed innermost first.
  for (auto it = steps_.rbegin(); it != steps_.rend(); ++it) {
    const Step& step = *it;
    if (step.kind != Kind::MadeFolder) continue;
    if (::rmdir(step.shown.c_str()) != 0 && errno != ENOTEMPTY && errno != EEXIST) note(not_removed, step.shown);
  }
  steps_.clear();
  return not_removed;
}

}  // namespace mivora
