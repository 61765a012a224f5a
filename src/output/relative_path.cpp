#include "output/relative_path.h"

namespace mivora {

namespace {

bool is_separator(char c) { return c == '/' || c == '\\'; }

bool is_ascii_letter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

// "C:", "C:x", "C:\x": a drive prefix only counts at the very start of the path.
bool has_drive_prefix(std::string_view p) { return p.size() >= 2 && is_ascii_letter(p[0]) && p[1] == ':'; }

}  // namespace

std::vector<std::string_view> split_path_components(std::string_view relative) {
  std::vector<std::string_view> parts;
  std::size_t start = 0;
  for (std::size_t i = 0; i <= relative.size(); ++i) {
    if (i == relative.size() || is_separator(relative[i])) {
      parts.push_back(relative.substr(start, i - start));
      start = i + 1;
    }
  }
  return parts;
}

Expected<Unit, OutputError> check_relative_path(std::string_view relative) {
  // The prefix and the root come before every other component, so they are tested first;
  // a leading "\\" (a network share) is a root as well.
  if (has_drive_prefix(relative) || (!relative.empty() && is_separator(relative.front()))) {
    return unexpected(OutputError::invalid_filename(std::string(relative), std::string(ABSOLUTE_PATH_REASON)));
  }
  for (std::string_view part : split_path_components(relative)) {
    if (part == "..") {
      return unexpected(OutputError::invalid_filename(std::string(relative), std::string(TRAVERSAL_REASON)));
    }
  }
  return Unit{};
}

std::filesystem::path join_relative(const std::filesystem::path& base, std::string_view relative) {
  std::filesystem::path joined = base;
  for (std::string_view part : split_path_components(relative)) {
    if (part.empty() || part == ".") continue;
    joined /= std::filesystem::path(std::string(part));
  }
  return joined;
}

std::string to_forward_slashes(std::string_view relative) {
  std::string out(relative);
  for (char& c : out) {
    if (c == '\\') c = '/';
  }
  return out;
}

}  // namespace mivora
