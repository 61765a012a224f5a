#pragma once

// The changes a run made to files, in the order made, so that they can be kept or taken back
// together.
//
// A run that changes several files (a generation replacing pages, shared files and the
// manifest; an `auth` run changing pages and app-config.json) must end with all of them or
// with none: a failure half way (a full disk, no memory left) takes back everything done so
// far. Each change is made so that it can be taken back without writing anything new: a
// replaced or removed file keeps a second name in its folder until the changes are kept, a
// made folder is removed again. Taking back needs no disk space and no memory worth the name.
//
// Writers record their changes from any thread (pages are written beside the generation).

#include <cstddef>
#include <filesystem>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace mivora {

// What becomes of the previous file at a name the run put a file at, once the changes stay.
enum class PreviousFile {
  Dropped,  // kept only for the way back, under a temporary name
  Archived  // kept for good, under its archive name
};

class ChangeJournal {
 public:
  ChangeJournal() = default;
  ChangeJournal(const ChangeJournal&) = delete;
  ChangeJournal& operator=(const ChangeJournal&) = delete;

  // One change about to be made: everything it needs is allocated before the change, so that
  // recording it afterwards cannot fail.
  class Entry;
  Entry entry(int folder, std::string name, std::filesystem::path shown);

  // A folder of the user's path made by the run, removed on the way back while it is empty.
  void made_folder(Entry entry);
  // A folder made inside the open folder `folder` (below an output folder).
  void made_subfolder(Entry entry);
  // A file put at a name: `previous_as` is where the previous file is kept (empty when there
  // was none).
  void put_file(Entry entry, std::string_view previous_as, PreviousFile previous);
  // A file moved from its name to `kept_as`, a temporary name.
  void removed_file(Entry entry, std::string_view kept_as);

  // The changes stay: the previous files kept only for the way back go.
  void keep();
  // Takes every change to a file and to a folder below an output folder back, the latest
  // first. Returns the paths that could not be put back as they were.
  std::vector<std::filesystem::path> undo_files();
  // Removes the made folders of the user's path, innermost first, those that are empty (one
  // that is not is another run's by now). Returns those that could not be removed.
  std::vector<std::filesystem::path> remove_made_folders();

 private:
  enum class Kind { MadeFolder, MadeSubfolder, Created, Replaced, Archived, Removed };
  struct Step {
    Kind kind = Kind::Created;
    int folder = -1;  // an open folder of the writer's, alive until the changes are settled
    std::string name;
    std::string kept_as;
    std::filesystem::path shown;  // for reports; the folder itself for a MadeFolder step
  };
  void add(Step step);

  std::mutex mutex_;
  std::vector<Step> steps_;
  std::size_t outstanding_ = 0;  // entries handed out and not yet recorded

 public:
  class Entry {
   public:
    Entry(Entry&&) noexcept = default;
    Entry& operator=(Entry&&) noexcept = default;

   private:
    friend class ChangeJournal;
    Entry() = default;
    Step step_;
  };
};

}  // namespace mivora
