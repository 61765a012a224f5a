#include "project/output_run.h"

#include <fmt/format.h>

#include <algorithm>
#include <new>
#include <utility>

#include "project/overlay_keeping.h"

namespace mivora::project {

namespace fs = std::filesystem;

namespace {

// The locks of a run: its output folder's and its marker folder's, when that is another one.
struct HeldFolders {
  OutputFolderLock output;
  std::optional<OutputFolderLock> marker;
  // The folders the run needs no other lock for: those locked, and a marker folder it cannot
  // write to.
  std::vector<FolderIdentity> covered;
};

// A marker folder whose lock file this user cannot make: no run of theirs can replace the
// app-config.json there (that, too, makes a file in the folder), so there is nothing to wait for.
bool unwritable(const OutputError& error) {
  const std::error_code* cause = error.cause();
  return cause != nullptr && (*cause == std::errc::permission_denied || *cause == std::errc::read_only_file_system ||
                              *cause == std::errc::operation_not_permitted);
}

Expected<FolderIdentity, OutputError> identity_at(const fs::path& folder) {
  auto identity = folder_identity(folder);
  if (!identity) return unexpected(OutputError::io(folder.empty() ? fs::path(".") : folder, identity.error()));
  return *identity;
}

// Locks `output` and `marker_folder` in the order of their identities, the order `auth` takes
// its locks in, so that neither run ever holds one lock while it waits for the other's.
Expected<HeldFolders, OutputError> lock_in_identity_order(const fs::path& output,
                                                          const std::optional<fs::path>& marker_folder) {
  auto output_identity = identity_at(output);
  if (!output_identity) return unexpected(std::move(output_identity).error());
  std::optional<FolderIdentity> marker_identity;
  if (marker_folder) {
    auto identity = identity_at(*marker_folder);
    if (!identity) return unexpected(std::move(identity).error());
    if (*identity != *output_identity) marker_identity = *identity;
  }

  std::optional<OutputFolderLock> marker_lock;
  auto lock_marker_folder = [&]() -> Expected<Unit, OutputError> {
    auto lock = OutputFolderLock::acquire(*marker_folder);
    if (lock) {
      marker_lock.emplace(std::move(*lock));
    } else if (!unwritable(lock.error())) {
      return unexpected(std::move(lock).error());
    }
    return Unit{};
  };
  const bool marker_first = marker_identity && locks_before(*marker_identity, *output_identity);
  if (marker_first) {
    if (auto locked = lock_marker_folder(); !locked) return unexpected(std::move(locked).error());
  }
  auto output_lock = OutputFolderLock::acquire(output);
  if (!output_lock) return unexpected(std::move(output_lock).error());
  if (marker_identity && !marker_first) {
    if (auto locked = lock_marker_folder(); !locked) return unexpected(std::move(locked).error());
  }
  HeldFolders held{.output = std::move(*output_lock), .marker = std::move(marker_lock), .covered = {}};
  held.covered.push_back(held.output.identity());
  if (marker_identity) held.covered.push_back(*marker_identity);
  return held;
}

// Whether the marker folder looked at under the locks is one the run holds (or needs none).
Expected<bool, ProjectError> marker_folder_held(const fs::path& output, const HeldFolders& held) {
  auto folder = marker_folder_of(output);
  if (!folder) return unexpected(std::move(folder).error());
  if (!*folder) return true;
  auto identity = identity_at(**folder);
  if (!identity) return unexpected(ProjectError(std::move(identity).error()));
  return std::find(held.covered.begin(), held.covered.end(), *identity) != held.covered.end();
}

// A marker folder that is another one at each look (runs making and taking back the front
// end's app-config.json meanwhile) gets this many tries.
constexpr int MARKER_FOLDER_LOOKS = 2;

}  // namespace

Expected<std::unique_ptr<OutputRun>, ProjectError> OutputRun::open(const fs::path& output, FolderMode mode) {
  int gone = 0;
  int marker_moved = 0;
  for (;;) {
    auto folder = OutputFolder::create(output, mode);
    if (!folder) {
      if (mode == FolderMode::MustBeNew && folder.error() == std::errc::file_exists)
        return unexpected(ProjectError(ProjectError::OutputExists{output}));
      return unexpected(ProjectError(OutputError::io(output, folder.error())));
    }
    std::unique_ptr<OutputRun> run;
    try {
      // Each error is made before the folder goes: the folder is removed once only.
      // Looked at once the output folder is there: it may be where the marker lies.
      auto marker_folder = marker_folder_of(output);
      if (!marker_folder) {
        auto failed = unexpected(std::move(marker_folder).error());
        folder->remove_if_unused();
        return failed;
      }
      auto held = lock_in_identity_order(output, *marker_folder);
      if (!held) {
        // Gone before its lock was had: made again, as had this run come after that one.
        const bool went_away = gone + 1 < FOLDER_GONE_ATTEMPTS && folder_went_away(held.error());
        auto failed = unexpected(ProjectError(std::move(held).error()));
        folder->remove_if_unused();
        if (went_away) {
          ++gone;
          continue;
        }
        return failed;
      }
      auto release = [&] {
        if (held->marker) held->marker->release();
        held->output.release();
        folder->remove_if_unused();
      };
      auto claimed = folder->claim(held->output);
      if (!claimed || !*claimed) {
        // Another run's new project, made between this run's mkdir and its lock.
        auto failed = claimed ? unexpected(ProjectError(ProjectError::OutputExists{output}))
                              : unexpected(ProjectError(OutputError::io(output, claimed.error())));
        release();
        return failed;
      }
      auto same_marker_folder = marker_folder_held(output, *held);
      if (!same_marker_folder) {
        auto failed = unexpected(std::move(same_marker_folder).error());
        release();
        return failed;
      }
      if (!*same_marker_folder) {
        const bool look_again = marker_moved + 1 < MARKER_FOLDER_LOOKS;
        auto failed = unexpected(ProjectError(ProjectError::Refused{
            fmt::format("the folders to lock for '{}' keep changing; try again", output.string())}));
        release();
        if (look_again) {
          ++marker_moved;
          continue;
        }
        return failed;
      }
      run.reset(new OutputRun(std::move(*folder), std::move(held->output), std::move(held->marker)));
    } catch (const std::bad_alloc&) {
      // No memory left before the run held its folder: its locks are let go by now, and a
      // folder the run made goes too. (Once held, the run takes its changes back itself.)
      folder->remove_if_unused();
      throw;
    }
    run->open_.emplace(output, &run->journal_);
    return run;
  }
}

OutputRun::OutputRun(OutputFolder folder, OutputFolderLock lock, std::optional<OutputFolderLock> marker_lock)
    : folder_(std::move(folder)), lock_(std::move(lock)), marker_lock_(std::move(marker_lock)) {}

OutputRun::~OutputRun() {
  if (!settled_) take_back();
}

std::vector<fs::path> OutputRun::unguarded_folders() const {
  std::vector<fs::path> unguarded;
  if (!lock_.guarded()) unguarded.push_back(lock_.folder());
  if (marker_lock_ && !marker_lock_->guarded()) unguarded.push_back(marker_lock_->folder());
  return unguarded;
}

void OutputRun::done_reading_marker() noexcept {
  if (marker_lock_) marker_lock_->release();
}

void OutputRun::keep() {
  settled_ = true;
  journal_.keep();
  open_.reset();
  done_reading_marker();
  lock_.release();
}

std::vector<fs::path> OutputRun::take_back() noexcept {
  settled_ = true;
  done_reading_marker();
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
