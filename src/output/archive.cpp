#include "output/archive.h"

#include <fmt/format.h>

#include "output/relative_path.h"

namespace mivora {

namespace fs = std::filesystem;

namespace {

// A name is free when the file system reports nothing there: no file, no folder, not even
// a dangling link. A failure to look counts as free; the rename then reports the problem.
bool name_is_free(const fs::path& candidate) {
  std::error_code ec;
  fs::file_status st = fs::symlink_status(candidate, ec);
  if (ec) return true;
  return st.type() == fs::file_type::not_found;
}

}  // namespace

std::string archive_name(std::string_view relative, std::uint32_t n) {
  return fmt::format("{}.archive.{:03}", relative, n);
}

Expected<std::optional<std::string>, OutputError> archive_existing_file(const fs::path& base,
                                                                        std::string_view relative) {
  if (auto checked = check_relative_path(relative); !checked) return unexpected(checked.error());

  const fs::path source = join_relative(base, relative);
  std::error_code ec;
  if (!fs::is_regular_file(fs::status(source, ec)) || ec) return std::optional<std::string>{};

  const std::string reported = to_forward_slashes(relative);
  for (std::uint32_t n = 0;; ++n) {
    std::string candidate = archive_name(reported, n);
    fs::path target = join_relative(base, candidate);
    if (!name_is_free(target)) {
      if (n == UINT32_MAX) break;
      continue;
    }
    fs::rename(source, target, ec);
    if (ec) return unexpected(OutputError::io(source, ec));
    return std::optional<std::string>(std::move(candidate));
  }
  // Four billion archives of one file: report it as the file system would.
  return unexpected(OutputError::io(source, std::make_error_code(std::errc::file_exists)));
}

}  // namespace mivora
