#pragma once

// File operations inside an open folder that never follow a symbolic link.
//
// The writer opens the folders below an output folder one component at a time (folder_tree.h)
// and works on names within them, so no link, not even one planted between a check and a
// write, can send a write elsewhere. Files are never written in place: the bytes go to a
// temporary file in the same folder that then takes the file's name in one step, so a reader,
// a crash or a killed run finds the previous file or the new one, never a mix and never a
// half-written file under the real name.
//
// Every change asks change_faults.h first, so tests can make any one of them fail.

#include <sys/types.h>

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <system_error>

#include "core/expected.h"

namespace mivora {

enum class EntryKind { Absent, Regular, Folder, Link, Other };

struct FolderEntry {
  EntryKind kind = EntryKind::Absent;
  mode_t mode = 0;  // permission bits of what is there
};

// What stands at `name` in the folder `dir`, links not followed. Any failure but "nothing
// there" is returned.
Expected<FolderEntry, std::error_code> entry_at(int dir, const std::string& name);

// The refusal for what stands at a name that is to receive a file: a link or something that
// is neither a file nor a folder is refused, a folder fails as "Is a directory"; nothing for a
// regular file or an empty name.
std::error_code refusal_for(EntryKind kind);

// A fresh temporary file in `dir` holding `bytes`, flushed to the disk when `durable`;
// returns its name. Created exclusively under a random name beginning with ".mivora-dedadiza-",
// so it never opens anything that was there. On failure nothing is left behind.
Expected<std::string, std::error_code> write_temp_file(int dir, std::string_view bytes, bool durable);

// A fresh random name for a file that is to stand beside others in a folder for a moment.
std::string temporary_name();

// Whether `name` is one temporary_name() gives.
bool is_temporary_name(std::string_view name);

// Renames within `dir`; `to` is replaced when it exists.
std::error_code rename_entry(int dir, const std::string& from, const std::string& to);
// Renames within `dir` only when nothing is at `to` (file_exists otherwise): the name is
// claimed, never replaced, also on file systems without an atomic way to do so (a hard link
// is made and the old name removed).
std::error_code rename_if_free(int dir, const std::string& from, const std::string& to);
// A second name `to` for the file `from`; file_exists when `to` is taken.
std::error_code link_entry(int dir, const std::string& from, const std::string& to);
std::error_code remove_entry(int dir, const std::string& name);
std::error_code remove_folder_entry(int dir, const std::string& name);
std::error_code make_folder_entry(int dir, const std::string& name);

// Whether a failed link_entry says the file system has no hard links (or no more for this
// file), rather than that something went wrong.
bool links_unsupported(std::error_code error);

// How to treat a regular file already at the name place_file writes to.
struct PlaceOptions {
  // Flush the bytes to the disk before they take the name.
  bool durable = false;
  // When set, the previous file is kept under the first name it gives (for n = 0, 1, ...)
  // that is free: linked there before the new file takes its place, so the name never
  // stands empty. Taken names are passed over, never replaced.
  std::function<std::string(std::uint32_t n)> keep_previous_as;
};

struct Placed {
  bool replaced = false;    // a regular file stood at the name
  std::string previous_as;  // where it is kept (with keep_previous_as)
};

struct PlaceFailure {
  std::error_code error;
  bool keeping_previous = false;  // the failure was in keeping the previous file
};

// Puts `bytes` at `name` in `dir`: written to a temporary file first, then renamed to the
// name. A regular file there is replaced (its permission bits carry over to the new file);
// a link or a special file is refused, a folder fails as "Is a directory". On failure, also
// one for want of memory (std::bad_alloc goes on up), the folder is as it was.
Expected<Placed, PlaceFailure> place_file(int dir, const std::string& name, std::string_view bytes,
                                          const PlaceOptions& options = {});

// Moves the regular file `name` to the first free name `candidate` gives (n = 0, 1, ...),
// never replacing anything there; returns the name taken.
Expected<std::string, std::error_code> move_to_free_name(int dir, const std::string& name,
                                                         const std::function<std::string(std::uint32_t)>& candidate);

}  // namespace mivora
