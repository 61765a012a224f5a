#include "payload/payload_path.h"

#include <fmt/format.h>
#include <sys/stat.h>

#include <cerrno>
#include <system_error>

namespace mivora {

namespace fs = std::filesystem;

namespace {

// Links are followed; a path whose information cannot be read is no file, and neither is a
// folder. A device or a FIFO counts: the loader then refuses it as "not a regular file",
// which tells the user more than "not found" about /dev/stdin or a named pipe.
bool names_file(const fs::path& p) {
  std::error_code ec;
  const fs::file_status status = fs::status(p, ec);
  return !ec && fs::exists(status) && !fs::is_directory(status);
}

// Something stands at the path that is no file: a folder, or a name that cannot be followed
// (a link loop, a folder on the way without search permission). Given to the loader, it says
// what it is ("Is a directory", "Too many levels of symbolic links"), which tells the user
// more than "not found". A dangling link or a missing folder on the way is nothing.
bool names_something_else(const fs::path& p) {
  struct stat info {};
  if (::stat(p.c_str(), &info) == 0) return S_ISDIR(info.st_mode);
  return errno != ENOENT && errno != ENOTDIR;
}

}  // namespace

Expected<fs::path, PayloadSearch> resolve_payload_path(const fs::path& payload) {
  if ((payload.is_absolute() || !payload.parent_path().empty()) && names_file(payload)) return payload;

  std::error_code ec;
  fs::path current = fs::current_path(ec);
  if (ec) current = ".";

  PayloadSearch search;
  search.searched.push_back(current / "payload" / payload);
  // An absolute path replaces both prefixes: the two candidates are one location then.
  if (fs::path plain = current / payload; plain != search.searched.front()) search.searched.push_back(plain);
  for (const fs::path& candidate : search.searched)
    if (names_file(candidate)) return candidate;
  if ((payload.is_absolute() || !payload.parent_path().empty()) && names_something_else(payload)) return payload;
  for (const fs::path& candidate : search.searched)
    if (names_something_else(candidate)) return candidate;
  return unexpected(std::move(search));
}

PayloadNotFoundReport payload_not_found_report(std::string_view payload_as_typed, const PayloadSearch& search) {
  PayloadNotFoundReport report;
  report.error_line = fmt::format("ERROR: Payload file is not found: {}", payload_as_typed);
  report.heading = "Searched locations:";
  for (const fs::path& p : search.searched) report.location_lines.push_back(fmt::format("  - {}", p.string()));
  return report;
}

}  // namespace mivora
