#include "payload/payload_path.h"

#include <fmt/format.h>

#include "core/path_kind.h"

namespace mivora {

namespace fs = std::filesystem;

namespace {

// What the search makes of a path, links followed. A device or a FIFO counts as a file: the
// loader then refuses it as "not a regular file", which tells the user more than "not found"
// about /dev/stdin or a named pipe. A dangling link or a missing folder on the way is nothing.
//
// A name whose status cannot be read (a link loop, a folder on the way without search
// permission, a failing disk) may be the payload: the search stops there and the loader says
// why it cannot be read ("Too many levels of symbolic links", "Input/output error"), rather
// than the search going on to another file. A folder is passed over for a file further on;
// with none, the loader says "Is a directory", which tells the user more than "not found".
enum class Found { File, Unreadable, Folder, Nothing };

Found found_at(const fs::path& p) {
  auto kind = path_kind(p);
  if (!kind) return Found::Unreadable;
  if (*kind == PathKind::Absent) return Found::Nothing;
  return *kind == PathKind::Folder ? Found::Folder : Found::File;
}

bool stops_search(Found found) { return found == Found::File || found == Found::Unreadable; }

}  // namespace

Expected<fs::path, PayloadSearch> resolve_payload_path(const fs::path& payload) {
  const bool as_given = payload.is_absolute() || !payload.parent_path().empty();
  const Found given = as_given ? found_at(payload) : Found::Nothing;
  if (stops_search(given)) return payload;

  std::error_code ec;
  fs::path current = fs::current_path(ec);
  if (ec) current = ".";

  PayloadSearch search;
  search.searched.push_back(current / "payload" / payload);
  // An absolute path replaces both prefixes: the two candidates are one location then.
  if (fs::path plain = current / payload; plain != search.searched.front()) search.searched.push_back(plain);
  std::vector<Found> found;
  for (const fs::path& candidate : search.searched) {
    found.push_back(found_at(candidate));
    if (stops_search(found.back())) return candidate;
  }
  if (given == Found::Folder) return payload;
  for (std::size_t i = 0; i < found.size(); ++i)
    if (found[i] == Found::Folder) return search.searched[i];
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
