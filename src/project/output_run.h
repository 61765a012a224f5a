#pragma once

// The output folder of a `generate` or `init` run, held for the whole run.
//
// A run reads what it acts on in its folder (the payload that may lie beside it, the
// manifest, the overlay's files) and writes there only while it holds the folder's lock, so
// two runs at once end as the same two runs one after the other would. Whether the project is
// protected by the login overlay is also written in the app-config.json `auth` marks for the
// folder, which `auth` changes under the lock of that file's folder: a run holds that lock
// too, taken with the folder's in one order (that of `auth`), until it has read the payload
// and the marker. So `auth --remove` on a project not made yet either ends before the run
// reads the marker, or finds the project folder there and waits for the run. Every write into the
// folder is recorded (change_journal.h): a run ends either with all of its changes kept or,
// when it fails, runs out of memory or is left for any other reason, with none of them. The
// files it replaced, archived or added are then as they were, the manifest included, and a
// new project's folder is removed whole, so that the same command can simply be run again.

#include <filesystem>
#include <memory>
#include <optional>
#include <vector>

#include "core/expected.h"
#include "output/change_journal.h"
#include "output/folder_lock.h"
#include "output/folder_tree.h"
#include "project/output_folder.h"
#include "project/project_error.h"

namespace mivora::project {

class OutputRun {
 public:
  // Makes `output` (with MustBeNew in one step, refused with OutputExists when it is there,
  // also when another run made it a moment before) or finds it, takes its lock and that of
  // its marker's folder (marker_folder_of) and opens it for the run's writers, which from then
  // on record every change. A marker folder this user cannot write to is not locked: no run of
  // theirs changes the marker there either. Fails with OutputExists, the output error of a
  // folder or its lock, or "the folders to lock for '{output}' keep changing; try again" when
  // the marker's folder is another one each time it is looked at under the locks; nothing of
  // the run is left then.
  static Expected<std::unique_ptr<OutputRun>, ProjectError> open(const std::filesystem::path& output, FolderMode mode);

  // Takes the changes back unless they were kept.
  ~OutputRun();
  OutputRun(const OutputRun&) = delete;
  OutputRun& operator=(const OutputRun&) = delete;

  // The folders whose lock does not keep other runs out (on a file system without advisory
  // locks): the output folder, the marker's folder, or both.
  std::vector<std::filesystem::path> unguarded_folders() const;

  // The payload and the marker are read: the marker's folder is let go, so that runs on the
  // other projects of the front end do not wait for this one's generation.
  void done_reading_marker() noexcept;

  // The run succeeded: its changes stay, the files kept only for the way back go and the
  // lock is let go.
  void keep();

  // The run failed: every change is taken back, the latest first, and the lock let go; a
  // folder the run made is removed. Returns the paths that could not be put back as they
  // were (empty when all were). The run may be failing for want of memory: taking back
  // needs none but to name those paths, and throws nothing.
  std::vector<std::filesystem::path> take_back() noexcept;

 private:
  OutputRun(OutputFolder folder, OutputFolderLock lock, std::optional<OutputFolderLock> marker_lock);

  OutputFolder folder_;
  OutputFolderLock lock_;
  std::optional<OutputFolderLock> marker_lock_;  // nothing when the output folder's lock covers it
  ChangeJournal journal_;
  std::optional<OpenOutputFolder> open_;  // the writers' tree, recording into journal_
  bool settled_ = false;
};

}  // namespace mivora::project
