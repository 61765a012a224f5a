#include "output/output_writer.h"

#include "output/file_io.h"
#include "output/relative_path.h"
#include "output/written_paths.h"

namespace mivora {

namespace {

namespace fs = std::filesystem;

// The missing folders above `target` and the base folder itself.
Expected<Unit, OutputError> make_folders(const fs::path& base, const fs::path& target) {
  std::error_code ec;
  if (target.has_parent_path()) {
    fs::create_directories(target.parent_path(), ec);
    if (ec) return unexpected(OutputError::io(target.parent_path(), ec));
  }
  // The parent step already made it unless the target sits directly in the base folder
  // and the base was given as a bare relative name.
  if (!base.empty()) {
    fs::create_directories(base, ec);
    if (ec) return unexpected(OutputError::io(base, ec));
  }
  return Unit{};
}

}  // namespace

Expected<std::filesystem::path, OutputError> write_output_file(const std::filesystem::path& base,
                                                               std::string_view relative, std::string_view bytes) {
  if (auto checked = check_relative_path(relative); !checked) return unexpected(checked.error());

  const fs::path target = join_relative(base, relative);
  if (auto made = make_folders(base, target); !made) return unexpected(made.error());
  if (std::error_code written = write_whole_file(target, bytes)) {
    return unexpected(OutputError::io(target, written));
  }
  note_written_path(base, relative);
  std::error_code ec;
  fs::path canonical = fs::canonical(target, ec);
  if (ec) return target;
  return canonical;
}

namespace {

// Checks `relative` and writes the file under `base`; with `only_new`, only when nothing is at
// the name yet (false then, the name untouched). Nearly every file goes into a folder that
// exists by then: open first, and make folders only when the open fails for want of one (then
// the errors are those of write_output_file).
Expected<bool, OutputError> write_under(const fs::path& base, std::string_view relative, std::string_view bytes,
                                        bool only_new) {
  if (auto checked = check_relative_path(relative); !checked) return unexpected(checked.error());
  const fs::path target = join_relative(base, relative);
  auto write = only_new ? write_new_file : write_whole_file;
  std::error_code written = write(target, bytes);
  if (written == std::errc::no_such_file_or_directory || written == std::errc::not_a_directory) {
    if (auto made = make_folders(base, target); !made) return unexpected(made.error());
    written = write(target, bytes);
  }
  if (only_new && written == std::errc::file_exists) return false;
  if (written) return unexpected(OutputError::io(target, written));
  note_written_path(base, relative);
  return true;
}

}  // namespace

Expected<Unit, OutputError> write_output_bytes(const std::filesystem::path& base, std::string_view relative,
                                               std::string_view bytes) {
  auto written = write_under(base, relative, bytes, false);
  if (!written) return unexpected(std::move(written).error());
  return Unit{};
}

Expected<bool, OutputError> write_new_output_bytes(const std::filesystem::path& base, std::string_view relative,
                                                   std::string_view bytes) {
  return write_under(base, relative, bytes, true);
}

}  // namespace mivora
