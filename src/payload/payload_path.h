#pragma once

// Finding the payload file the user named with --payload.
//
// A path with a folder part (or an absolute one) that names a file (not a folder) is used as
// given; the loader reads only regular files and refuses anything else by name. Anything
// else is looked for as payload/<path> under the current folder, then as <path> under the
// current folder (again a file, not a folder). A place whose status cannot be read (a link
// loop, a failing disk) may hold the payload: the search stops there and that path is the
// result, for the loader to say why it cannot be read. When no file is found but a folder
// stands at one of these places, that path is the result, for the loader to say what it is.
// When nothing is there at all, the caller reports the places searched.

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "core/expected.h"

namespace mivora {

// The locations looked at, in the order searched, when no file was found; each once (an
// absolute path is one location).
struct PayloadSearch {
  std::vector<std::filesystem::path> searched;
};

Expected<std::filesystem::path, PayloadSearch> resolve_payload_path(const std::filesystem::path& payload);

// The lines of the not-found report, unstyled: the error line and the heading (both shown
// as errors), then one line per searched location.
struct PayloadNotFoundReport {
  std::string error_line;                   // "ERROR: Payload file is not found: {as typed}"
  std::string heading;                      // "Searched locations:"
  std::vector<std::string> location_lines;  // "  - {location}"
};

PayloadNotFoundReport payload_not_found_report(std::string_view payload_as_typed, const PayloadSearch& search);

}  // namespace mivora
