#pragma once

// What stands at a path, told apart from a status that cannot be read. Every look the
// program takes at the status of a file or folder is taken here (tools/layers checks that no
// other place asks the file system), so that none of them can take a failed look for
// "nothing there".
//
// Only a missing entry means that nothing is there: the path's last name is missing
// (ENOENT, a dangling link included) or a file stands where a folder was expected on the way
// (ENOTDIR). Any other failure (no permission, a failing disk, no memory left, a loop of
// links) says nothing about what is there, and a caller that took it for "absent" would act
// on a project it has not seen.

#include <sys/types.h>

#include <filesystem>
#include <system_error>

#include "core/expected.h"

namespace mivora {

// Link only where links are not followed.
enum class PathKind { Absent, RegularFile, Folder, Link, Other };

// Whether a link at the path's last name is followed to what it leads to, or is itself what
// the look reports.
enum class Links { Followed, NotFollowed };

// Which file a path leads to: two paths with one identity name the same file or folder.
struct FileIdentity {
  dev_t device = 0;
  ino_t inode = 0;
  friend bool operator==(const FileIdentity&, const FileIdentity&) = default;
};

struct PathStatus {
  PathKind kind = PathKind::Absent;
  FileIdentity identity;  // all zero when Absent
  mode_t permissions = 0;
  nlink_t link_count = 0;  // 0 for a file or folder removed while open
  off_t size = 0;
};

// The kind of what `path` leads to; fails with the system's error when its status cannot be
// read for any reason other than its absence.
Expected<PathKind, std::error_code> path_kind(const std::filesystem::path& path, Links links = Links::Followed);

// The same look, with what the caller needs to know beyond the kind.
Expected<PathStatus, std::error_code> path_status(const std::filesystem::path& path, Links links = Links::Followed);

// The entry `name` of the open folder `folder`, links not followed: for the writers, which
// work on names inside folders they hold open. Neither this nor open_file_status asks for
// memory: a run that failed for want of it takes its changes back with them.
Expected<PathStatus, std::error_code> entry_status(int folder, const char* name);

// An open file or folder's own status; it is there, so it is never Absent.
Expected<PathStatus, std::error_code> open_file_status(int fd);

}  // namespace mivora
