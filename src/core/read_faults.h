#pragma once

// A seam for tests: every look the program takes at a file it is given (its status, or
// opening it to read it) asks here first whether it is to fail.
//
// The program never installs a hook. Tests do, to make the n-th read of a named file fail as
// a failing disk or a missing permission would (EIO, EACCES), which a test running as root
// cannot otherwise bring about, and then check that the command stops with an error naming
// that file rather than taking it for absent, not its own or empty. The hook is asked from
// whichever thread takes the look.

#include <filesystem>
#include <functional>
#include <system_error>

namespace mivora {

// Status: the kind of what stands at a path (path_kind.h); Read: opening a file to read it
// (text_file.h).
enum class FileLook { Status, Read };

// The error the look is to fail with; an empty error lets it happen.
using FileLookHook = std::function<std::error_code(FileLook look, const std::filesystem::path& path)>;

// Installs `hook` (an empty function removes it) for the rest of the process.
void set_file_look_hook(FileLookHook hook);

// For the readers: the injected failure of this look, if any.
std::error_code injected_look_failure(FileLook look, const std::filesystem::path& path);

}  // namespace mivora
