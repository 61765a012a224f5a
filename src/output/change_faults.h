#pragma once

// A seam for tests: every change the writer makes to the file system (a folder made, a file
// created, written, renamed, linked or removed) asks here first whether it is to fail.
//
// The program never installs a hook. Tests do, to make the n-th change of a command fail as a
// full disk or a read-only file would, and then check that the command left every file as it
// found it. The hook is asked from whichever thread makes the change.

#include <functional>
#include <system_error>

namespace mivora {

// Restore is a step of taking changes back (file_changes.h).
enum class FileChange { MakeFolder, CreateFile, WriteFile, Rename, Link, Remove, Restore };

// The error the change is to fail with; an empty error lets it happen.
using FileChangeHook = std::function<std::error_code(FileChange change)>;

// Installs `hook` (an empty function removes it) for the rest of the process.
void set_file_change_hook(FileChangeHook hook);

// For the writer: the injected failure of this change, if any.
std::error_code injected_change_failure(FileChange change);

// Runs `hook` each time the folder lock is about to ask for its advisory lock (an empty
// function removes it); the lock call fails with the error it returns, when there is one.
// Tests use it to make a lock fail, or to let another run in at that very moment.
using LockHook = std::function<std::error_code()>;
void set_lock_hook(LockHook hook);

// Makes every advisory lock the folder lock asks for fail with `error` (an empty error ends
// that), as on a file system without such locks.
void set_lock_failure(std::error_code error);

// For the folder lock: the injected failure of its lock call, if any.
std::error_code injected_lock_failure();

}  // namespace mivora
