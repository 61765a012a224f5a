#include "project/output_run.h"

#include <new>

namespace mivora::project {

namespace fs = std::filesystem;

Expected<std::unique_ptr<OutputRun>, ProjectError> OutputRun::open(const fs::path& output, FolderMode mode) {
  for (int attempt = 1;; ++attempt) {
    auto folder = OutputFolder::create(output, mode);
    if (!folder) {
      if (mode == FolderMode::MustBeNew && folder.error() == std::errc::file_exists)
        return unexpected(ProjectError(ProjectError::OutputExists{output}));
      return unexpected(ProjectError(OutputError::io(output, folder.error())));
    }
    std::unique_ptr<OutputRun> run;
    try {
      auto lock = OutputFolderLock::acquire(output);
      // Each error is made before the folder goes: the folder is removed once only.
      if (!lock) {
        // Gone before its lock was had: made again, as had this run come after that one.
        const bool gone = attempt < FOLDER_GONE_ATTEMPTS && folder_went_away(lock.error());
        auto failed = unexpected(ProjectError(std::move(lock).error()));
        folder->remove_if_unused();
        if (gone) continue;
        return failed;
      }
      if (!folder->claim(*lock)) {
        // Another run's new project, made between this run's mkdir and its lock.
        auto exists = unexpected(ProjectError(ProjectError::OutputExists{output}));
        lock->release();
        folder->remove_if_unused();
        return exists;
      }
      run.reset(new OutputRun(std::move(*folder), std::move(*lock)));
    } catch (const std::bad_alloc&) {
      // No memory left before the run held its folder: the lock is let go by now, and a
      // folder the run made goes too. (Once held, the run takes its changes back itself.)
      folder->remove_if_unused();
      throw;
    }
    run->open_.emplace(output, &run->journal_);
    return run;
  }
}

OutputRun::OutputRun(OutputFolder folder, OutputFolderLock lock) : folder_(std::move(folder)), lock_(std::move(lock)) {}

OutputRun::~OutputRun() {
  if (!settled_) take_back();
}

void OutputRun::keep() {
  settled_ = true;
  journal_.keep();
  open_.reset();
  lock_.release();
}

std::vector<fs::path> OutputRun::take_back() noexcept {
  settled_ = true;
  std::vector<fs::path> not_restored = journal_.undo_files(folder_.unknown_files());
  open_.reset();
  // Still under the lock: a new project's folder is cleared of the files left in it, then
  // the lock goes, and with it the lock file, so that the folder is empty and goes too, with
  // the parents this run made.
  folder_.clear_own(lock_);
  lock_.release();
  folder_.remove_if_unused();
  return not_restored;
}

}  // namespace mivora::project
