#pragma once

// The folders below an output folder, opened one component at a time without following
// symbolic links.
//
// The output folder itself is the user's choice and may be reached through links; below it
// nothing is. A write to "js/orders.js" opens "js" inside the output folder with links
// refused and creates "orders.js" inside that open folder, so a link at "js" (or one planted
// there between a check and the write) is refused instead of followed.
//
// A run keeps its tree open for its whole length (OpenOutputFolder): each folder is then
// opened and checked once, not once per file. Outside a run every write opens what it needs
// and closes it again.

#include <filesystem>
#include <mutex>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "core/expected.h"
#include "output/change_journal.h"
#include "output/folder_entries.h"
#include "output/leftovers.h"
#include "output/output_error.h"

namespace mivora {

// What finding a file's place does with folders on its way that are not there: fail (a step
// that moves or reads a file that must be there), or make them (a step that writes one).
enum class MissingFolders { Fail, Make };

class FolderTree {
 public:
  explicit FolderTree(std::filesystem::path base);
  ~FolderTree();
  FolderTree(const FolderTree&) = delete;
  FolderTree& operator=(const FolderTree&) = delete;

  const std::filesystem::path& base() const { return base_; }

  // An open folder of the tree and the name of an entry in it.
  struct Place {
    int folder = -1;
    std::string name;  // empty for the output folder itself
  };

  // Records every change made through the tree from now on (the folders place_of makes
  // below the output folder, the files put_file puts) in `journal`, which must outlive the
  // tree's use; nullptr stops that.
  void record_into(ChangeJournal* journal) { journal_ = journal; }
  bool records_changes() const { return journal_ != nullptr; }

  // Where `relative` (already accepted by check_relative_path) lives: the open folder that
  // holds its last component, and that component. With Make, missing folders are made (the
  // output folder itself included); with Fail a missing one fails with "No
  // such file or directory". A folder on the way that is a link is refused, one
  // that is a file fails with "Not a directory", each error naming that folder's path. Under
  // the lock of the output folder, each folder is cleared of killed runs' temporary files when
  // it is first opened (leftovers.h).
  Expected<Place, OutputError> place_of(std::string_view relative, MissingFolders missing);

  // Puts `bytes` at `place` (found by place_of for `relative`), as place_file does. With a
  // journal, the change is recorded, and a previous file that `options` does not keep is kept
  // under a temporary name until the changes are kept or taken back.
  Expected<Placed, PlaceFailure> put_file(const Place& place, std::string_view relative, std::string_view bytes,
                                          PlaceOptions options = {});

  // base / relative, for messages.
  std::filesystem::path path_of(std::string_view relative) const;

 private:
  Expected<int, OutputError> open_base(MissingFolders missing);

  std::mutex mutex_;
  ChangeJournal* journal_ = nullptr;
  std::filesystem::path base_;
  int base_fd_ = -1;
  FolderIdentity base_identity_;
  std::unordered_map<std::string, int> folders_;  // "js", "assets/css": open folders below the base
};

// The tree of one output folder, kept open while the object lives: every write into `base`
// (compared as given, not resolved) goes through it. One per folder at a time; the writes
// must be over before it goes.
class OpenOutputFolder {
 public:
  // With `journal`, every change made through the tree is recorded there (record_into).
  explicit OpenOutputFolder(std::filesystem::path base, ChangeJournal* journal = nullptr);
  ~OpenOutputFolder();
  OpenOutputFolder(const OpenOutputFolder&) = delete;
  OpenOutputFolder& operator=(const OpenOutputFolder&) = delete;

  FolderTree& tree() { return tree_; }

 private:
  FolderTree tree_;
};

// The open tree of `base`, or nullptr outside a run on it.
FolderTree* open_tree_of(const std::filesystem::path& base);

// Runs `work` with the open tree of `base`, or with one opened for this call alone.
template <class Work>
auto with_folder_tree(const std::filesystem::path& base, Work&& work) {
  if (FolderTree* open = open_tree_of(base)) return work(*open);
  FolderTree once(base);
  return work(once);
}

// The non-empty, non-"." components of a relative path ("/" and "\" both separate).
std::vector<std::string_view> path_components(std::string_view relative);

}  // namespace mivora
