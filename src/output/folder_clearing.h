#pragma once

// What a failed run leaves in a folder that is all its own.
//
// A run that made a new project's folder and failed removes the folder again, so that the
// same command can simply be run again. Taking its changes back removes every file it
// recorded; what is still in its folders then is its own all the same (a temporary file of a
// write cut short, a file that could not be taken back) and goes here, so that the folders it
// made are empty and can go too. Folders are never removed here: only the run knows which
// ones it made. Nothing here allocates or throws, as the run may be failing for want of
// memory.

namespace mivora {

// Removes every entry of the open folder `folder` but its folders and the lock file; a link
// goes, never what it leads to. False when something could not be removed.
bool remove_files_in(int folder) noexcept;

}  // namespace mivora
