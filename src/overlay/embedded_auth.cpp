/*
 * Resolves where the login overlay goes for a frontend path and project, and which app-config.json
 * carries its marker. Candidate paths are built from the strings alone, without touching the disk.
 * find_app_config then probes them in order through regular_file_exists, which, like
 * folder_exists, rests on path_kind through kind_at. marked_app_config falls back to the first
 * candidate when none exists. A status that cannot be read becomes an OutputError I/O message and
 * ends the search at that candidate.
 */
#include "overlay/embedded_auth.h"

#include <system_error>

#include "core/path_kind.h"
#include "core/unicode_text.h"
#include "output/output_error.h"

namespace mivora::overlay {

namespace fs = std::filesystem;

fs::path auth_target_dir(std::string_view frontend_path, std::string_view project) {
  // std::filesystem's operator/ adds a separator only when one is missing: "apps" and "apps/"
  // joined with "shop" both give "apps/shop".
  return fs::path(frontend_path) / fs::path(project);
}

std::string display_path(const fs::path& path) {
  std::string text = lossy_utf8(path.string());
  // A backslash byte never occurs inside a multi-byte UTF-8 sequence, so this byte-wise swap
  // touches only real backslashes.
  for (char& c : text) {
    if (c == '\\') c = '/';
  }
  return text;
}

namespace {

// The folder above the frontend folder, or nothing for an empty path or a bare root. A
// trailing separator does not count as a component ("apps/" has the empty parent, as "apps").
std::optional<fs::path> frontend_parent(const fs::path& frontend) {
  // Both "" and "/" have no relative part, so they give nothing rather than a parent.
  if (!frontend.has_relative_path()) return std::nullopt;
  fs::path named = frontend;
  while (named.filename().empty() && named.has_relative_path()) named = named.parent_path();
  // For "apps" this is the empty path, not nothing, so a candidate is still added.
  return named.parent_path();
}

}  // namespace

std::vector<fs::path> app_config_candidates(std::string_view frontend_path, std::string_view project) {
  const fs::path frontend(frontend_path);
  std::vector<fs::path> candidates;
  // The order of pushes is the search order; the first regular file wins.
  if (auto parent = frontend_parent(frontend)) candidates.push_back(*parent / "payload" / "app-config.json");
  candidates.push_back(frontend / "payload" / "app-config.json");
  // Built through auth_target_dir, so this candidate sits inside the same folder the overlay is
  // installed into.
  candidates.push_back(auth_target_dir(frontend_path, project) / "payload" / "app-config.json");
  return candidates;
}

namespace {

Expected<PathKind, std::string> kind_at(const fs::path& path) {
  auto kind = path_kind(path);
  if (!kind) return unexpected(OutputError::io(path, kind.error()).message());
  return *kind;
}

}  // namespace

Expected<bool, std::string> regular_file_exists(const fs::path& path) {
  auto kind = kind_at(path);
  if (!kind) return unexpected(std::move(kind).error());
  return *kind == PathKind::RegularFile;
}

Expected<bool, std::string> folder_exists(const fs::path& path) {
  auto kind = kind_at(path);
  if (!kind) return unexpected(std::move(kind).error());
  return *kind == PathKind::Folder;
}

Expected<std::optional<fs::path>, std::string> find_app_config(std::string_view frontend_path,
                                                               std::string_view project) {
  for (const fs::path& candidate : app_config_candidates(frontend_path, project)) {
    auto found = regular_file_exists(candidate);
    // A status error on one candidate stops the loop even when a later candidate exists.
    if (!found) return unexpected(std::move(found).error());
    if (*found) return std::optional(candidate);
  }
  return std::optional<fs::path>();
}

Expected<fs::path, std::string> marked_app_config(std::string_view frontend_path, std::string_view project) {
  auto found = find_app_config(frontend_path, project);
  if (!found) return unexpected(std::move(found).error());
  if (*found) return **found;
  // front() always has an element, since two candidates are pushed unconditionally; for an empty
  // frontend path it is "payload/app-config.json".
  return app_config_candidates(frontend_path, project).front();
}

}  // namespace mivora::overlay
