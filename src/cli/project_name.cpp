#include "cli/project_name.h"

#include <unicode/uchar.h>
#include <unicode/utf8.h>

#include <filesystem>

namespace mivora::cli {

std::optional<std::string> check_project_name(std::string_view name) {
  std::string quoted = "--project '" + std::string(name) + "'";
  if (name.find("..") != std::string_view::npos) {
    return quoted + " must not contain '..' (path traversal).";
  }
  if (name.find_first_of("/\\") != std::string_view::npos) {
    return quoted + " must not contain a path separator ('/' or '\\').";
  }
  // A drive prefix ("C:app") is refused like an absolute path: on Windows it names a folder
  // on that drive, outside the frontend folder, even without a separator.
  if (std::filesystem::path(name).is_absolute() || name.find(':') != std::string_view::npos) {
    return quoted + " must not be an absolute path.";
  }
  return std::nullopt;
}

std::string trim_unicode_whitespace(std::string_view text) {
  const auto* bytes = reinterpret_cast<const uint8_t*>(text.data());
  const auto length = static_cast<int32_t>(text.size());
  int32_t begin = 0;
  while (begin < length) {
    int32_t next = begin;
    UChar32 c;
    U8_NEXT(bytes, next, length, c);
    if (c < 0 || !u_isUWhiteSpace(c)) break;
    begin = next;
  }
  int32_t end = length;
  while (end > begin) {
    int32_t previous = end;
    UChar32 c;
    U8_PREV(bytes, 0, previous, c);
    if (c < 0 || !u_isUWhiteSpace(c)) break;
    end = previous;
  }
  return std::string(text.substr(begin, end - begin));
}

}  // namespace mivora::cli
