#pragma once

// The changes a run made to files, in the order made, so that they can be kept or taken back
// together.
//
// A run that changes several files (a generation replacing pages, shared files and the
// manifest; an `auth` run changing pages and app-config.json) must end with all of them or
// with none: a failure half way (a full disk, no memory left) takes back everything done so
// far. Each change is made so that it can be taken back without writing anything new: a
// replaced or removed file keeps a second name in its folder until the changes are kept, a
// made folder is removed again. Taking back needs no disk space, and no memory but to name a
// file it could not put back.
//
// Writers record their changes from any thread (pages are written beside the generation).
// The names are kept in the journal's own blocks of memory: a writer thread that asked the
// heap for them once per file would wait on the generating thread's use of it.

#include <cstddef>
#include <filesystem>
#include <memory>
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

// What taking changes back does with a file the journal does not know of in a folder the run
// made (a temporary file of a write cut short, a file that could not be taken back).
enum class UnknownFiles { Kept, Removed };

// "could not put back '{path}'": how a failed run names a change it could not take back.
std::string could_not_put_back(const std::filesystem::path& path);

class ChangeJournal {
 public:
  ChangeJournal() = default;
  ChangeJournal(const ChangeJournal&) = delete;
  ChangeJournal& operator=(const ChangeJournal&) = delete;

  // Room for the record of one change, taken before the change is made, so that recording it
  // afterwards cannot fail. A change that is not made lets its room go with the reservation.
  class Reservation;
  // Reserves the record of a change at `name` in the open folder `folder`, shown in reports
  // as `base` / `relative`. The texts must stay valid until the change is recorded or the
  // reservation dropped.
  Reservation reserve(int folder, std::string_view name, const std::filesystem::path* base, std::string_view relative);
  // Reserves the record of a folder of the user's path (made or to be made by the run), shown
  // as it is.
  Reservation reserve(const std::filesystem::path& folder);

  // A folder of the user's path made by the run, removed on the way back while it is empty.
  void made_folder(Reservation reserved);
  // A folder made inside the reservation's open folder (below an output folder).
  void made_subfolder(Reservation reserved);
  // A file put at the reservation's name: `previous_as` is where the previous file is kept (empty
  // when there was none).
  void put_file(Reservation reserved, std::string_view previous_as, PreviousFile previous);
  // A file moved from the reservation's name to `kept_as`, a temporary name.
  void removed_file(Reservation reserved, std::string_view kept_as);

  // The changes stay: the previous files kept only for the way back go.
  void keep();
  // Takes every change to a file and to a folder below an output folder back, the latest
  // first; a folder the run made goes once it is empty. With UnknownFiles::Removed (for a new
  // project's folder, all of it the run's) the files still left in a made folder then go
  // first, unless another run holds it or a folder above it. Returns the paths that could not
  // be put back as they were. Needs no memory but for naming those paths.
  std::vector<std::filesystem::path> undo_files(UnknownFiles unknown = UnknownFiles::Kept) noexcept;
  // Removes the made folders of the user's path, innermost first, those that are empty (one
  // that is not is another run's by now). Returns those that could not be removed.
  std::vector<std::filesystem::path> remove_made_folders() noexcept;

 private:
  enum class Kind { MadeFolder, MadeSubfolder, Created, Replaced, Archived, Removed };
  struct Step {
    Kind kind = Kind::Created;
    int folder = -1;  // an open folder of the writer's, alive until the changes are settled
    const char* name = nullptr;
    const char* kept_as = nullptr;
    const std::filesystem::path* base = nullptr;  // nullptr for a folder of the user's path
    std::string_view relative;                    // below `base`, or the folder's whole path
    std::filesystem::path shown() const;
  };
  // A block of the journal's memory for names, used from its start.
  struct Block {
    std::unique_ptr<char[]> bytes;
    std::size_t size = 0;
    std::size_t used = 0;
  };

  static void note(std::vector<std::filesystem::path>& paths, const Step& step) noexcept;
  static int remove_made_subfolder(const Step& step, UnknownFiles unknown) noexcept;
  void let_go(std::size_t bytes);
  void record(Reservation& reserved, Kind kind, std::string_view kept_as);
  const char* store_locked(std::string_view text);

  std::mutex mutex_;
  std::vector<Step> steps_;
  std::vector<Block> blocks_;       // names are stored in the last one
  std::size_t promised_bytes_ = 0;  // room held by reservations not yet recorded
  std::size_t promised_steps_ = 0;

 public:
  class Reservation {
   public:
    Reservation(Reservation&& other) noexcept;
    Reservation& operator=(Reservation&&) = delete;
    Reservation(const Reservation&) = delete;
    Reservation& operator=(const Reservation&) = delete;
    ~Reservation();

   private:
    friend class ChangeJournal;
    Reservation() = default;
    ChangeJournal* journal_ = nullptr;  // nullptr once recorded
    std::size_t room_ = 0;
    int folder_ = -1;
    std::string_view name_;
    const std::filesystem::path* base_ = nullptr;
    std::string_view relative_;
  };
};

}  // namespace mivora
