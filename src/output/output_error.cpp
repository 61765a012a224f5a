/*
 * Builds OutputError values and turns them into text: message() for users, debug_string() for logs
 * and tests, cause() for the code underneath. Each method looks for the Io alternative first and
 * otherwise reads InvalidFilename, the only other one the variant holds.
 */
#include "output/output_error.h"

#include <fmt/format.h>

#include "output/refusals.h"

namespace mivora {

OutputError OutputError::io(std::filesystem::path path, std::error_code source) {
  return OutputError(Io{std::move(path), source});
}

OutputError OutputError::invalid_filename(std::string filename, std::string reason) {
  return OutputError(InvalidFilename{std::move(filename), std::move(reason)});
}

std::string OutputError::message() const {
  if (const Io* e = as_io()) {
    // Nothing failed: the folder is busy, and the line says only that.
    if (e->source == OutputRefusal::FolderInUse) {
      return fmt::format("another run of mivora-dedadiza is using '{}'; try again when it has finished",
                         e->path.string());
    }
    return fmt::format("I/O error at '{}': {}", e->path.string(), e->source.message());
  }
  // as_io() gave null, so the variant can only hold InvalidFilename here and std::get cannot
  // throw.
  const InvalidFilename& e = std::get<InvalidFilename>(v_);
  return fmt::format("invalid filename '{}': {}", e.filename, e.reason);
}

std::string OutputError::debug_string() const {
  if (const Io* e = as_io()) {
    // The doubled braces print as single literal braces in fmt, so the text reads like a struct.
    return fmt::format("Io {{ path: \"{}\", source: {{ code: {}, category: \"{}\", message: \"{}\" }} }}",
                       e->path.string(), e->source.value(), e->source.category().name(), e->source.message());
  }
  const InvalidFilename& e = std::get<InvalidFilename>(v_);
  return fmt::format("InvalidFilename {{ filename: \"{}\", reason: \"{}\" }}", e.filename, e.reason);
}

const std::error_code* OutputError::cause() const {
  // Points into this object's variant, so it stays valid only while the OutputError lives.
  if (const Io* e = as_io()) return &e->source;
  return nullptr;
}

}  // namespace mivora
