#include "overlay/embedded_auth.h"

#include <system_error>

#include "core/unicode_text.h"

namespace mivora::overlay {

namespace fs = std::filesystem;

fs::path auth_target_dir(std::string_view frontend_path, std::string_view project) {
  return fs::path(frontend_path) / fs::path(project);
}

std::string display_path(const fs::path& path) {
  std::string text = lossy_utf8(path.string());
  for (char& c : text) {
    if (c == '\\') c = '/';
  }
  return text;
}

namespace {

// The folder above the frontend folder, or nothing for an empty path or a bare root. A
// trailing separator does not count as a component ("apps/" has the empty parent, as "apps").
std::optional<fs::path> frontend_parent(const fs::path& frontend) {
  if (!frontend.has_relative_path()) return std::nullopt;
  fs::path named = frontend;
  while (named.filename().empty() && named.has_relative_path()) named = named.parent_path();
  return named.parent_path();
}

}  // namespace

std::vector<fs::path> app_config_candidates(std::string_view frontend_path, std::string_view project) {
  const fs::path frontend(frontend_path);
  std::vector<fs::path> candidates;
  if (auto parent = frontend_parent(frontend)) candidates.push_back(*parent / "payload" / "app-config.json");
  candidates.push_back(frontend / "payload" / "app-config.json");
  candidates.push_back(auth_target_dir(frontend_path, project) / "payload" / "app-config.json");
  return candidates;
}

bool regular_file_exists(const fs::path& path) {
  std::error_code ec;
  return fs::is_regular_file(path, ec);
}

bool folder_exists(const fs::path& path) {
  std::error_code ec;
  return fs::is_directory(path, ec);
}

std::optional<fs::path> find_app_config(std::string_view frontend_path, std::string_view project) {
  for (const fs::path& candidate : app_config_candidates(frontend_path, project)) {
    if (regular_file_exists(candidate)) return candidate;
  }
  return std::nullopt;
}

fs::path marked_app_config(std::string_view frontend_path, std::string_view project) {
  if (auto found = find_app_config(frontend_path, project)) return *found;
  return app_config_candidates(frontend_path, project).front();
}

}  // namespace mivora::overlay
