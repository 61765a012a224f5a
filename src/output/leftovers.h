#pragma once

// The temporary files of killed runs.
//
// Every file the writer puts in place passes through a temporary file beside it
// (folder_entries.h), and a file kept for taking changes back waits under such a name too. A
// run killed at the wrong moment leaves them behind. Whoever holds a folder's lock is the only
// run in it, so the temporaries found there are leftovers: taking the lock clears the folder
// and the folders directly in it, and every folder deeper down is cleared the first time a
// writer of the run opens it, before anything is written there. A folder is cleared once per
// lock, so the run's own temporaries, made after that, are never taken for leftovers.
//
// A folder below the held one may be another run's, held by it and written to at this moment
// (`generate -o out` beside `generate -o out/inner`). So a folder below is cleared only under
// its own lock and those of the folders between it and the held one, each taken for that
// moment without waiting (lock_file.h): one that another run holds is passed over (that run
// clears it), and so is one on a file system without advisory locks. A folder with nothing to
// clear is only read: no lock file is made and removed in it.

#include "core/path_kind.h"

namespace mivora {

using FolderIdentity = FileIdentity;

// The identity of the open folder `fd`; nothing (all zero) when it cannot be had.
FolderIdentity identity_of(int fd);

// Removes the temporary files directly in the open folder `folder`, whose lock the caller
// holds; with `depth` left, also those of the folders in it (never following a link), each
// under its own lock and only when that can be had at once. Anything that is not a regular
// file stays, whatever its name.
void remove_leftovers(int folder, int depth);

// Whether a folder above the open folder `folder` is held by another run (its lock file there
// is locked, and not by this process): that run may be writing anywhere below it, and the
// temporary files there are its own, not a killed run's.
bool inside_another_runs_folder(int folder);

// Held folders, as the lock records them: from `held` on, the folders below it are cleared
// once each by clear_once, unless `clears` is false (a folder inside another run's); `let_go`
// ends that.
void note_held_folder(FolderIdentity held, bool clears);
void note_let_go(FolderIdentity held);

// For a writer that opened `folder` below (or at) `base`: clears it when `base` is a held
// folder, this is the first time since the lock was taken, and the locks of `folder` and of
// the folders up to `base` can be had at once.
void clear_once(FolderIdentity base, int folder);

}  // namespace mivora
