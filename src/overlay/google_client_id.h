#pragma once

// The Google sign-in client id that switches Google sign-in on in the overlay's login page.
// It is read from the project's environment file (the one that also holds the back end's
// database settings), relative to the working folder.

#include <filesystem>
#include <string>
#include <string_view>

#include "core/expected.h"

namespace mivora::overlay {

inline constexpr std::string_view GOOGLE_ENV_FILE = "config/db-connection.env";

// The value of the first GOOGLE_CLIENT_ID line of an env text, or "" for none. Lines are
// trimmed; empty lines, "#" comments and lines without "=" are passed over; the key must be
// exactly GOOGLE_CLIENT_ID. The value loses surrounding blanks, then double quotes, then
// single quotes, then blanks again. An empty value ends the search: a later line does not
// switch sign-in back on.
std::string google_client_id_from_env(std::string_view text);

// The same for a file; "" when it is missing (the normal case), a folder, or not UTF-8
// text. A file that is there but cannot be read (no permission, a failing disk) might hold
// the id: it fails as "failed to read '{path}': {reason}". So does a device, a FIFO or a file
// far too big for settings, which is no such file left out by mistake, rather than being read
// (a FIFO would wait for a writer forever, /dev/zero would never end).
Expected<std::string, std::string> read_google_client_id(const std::filesystem::path& env_file);

}  // namespace mivora::overlay
