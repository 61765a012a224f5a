#include "output/output_writer.h"

#include "output/file_io.h"
#include "output/relative_path.h"

namespace mivora {

Expected<std::filesystem::path, OutputError> write_output_file(const std::filesystem::path& base,
                                                               std::string_view relative,
                                                               std::string_view bytes) {
  namespace fs = std::filesystem;
  if (auto checked = check_relative_path(relative); !checked) return unexpected(checked.error());

  const fs::path target = join_relative(base, relative);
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
  if (std::error_code written = write_whole_file(target, bytes)) {
    return unexpected(OutputError::io(target, written));
  }
  fs::path canonical = fs::canonical(target, ec);
  if (ec) return target;
  return canonical;
}

}  // namespace mivora
