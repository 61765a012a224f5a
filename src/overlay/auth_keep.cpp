#include "overlay/auth_keep.h"

#include <fmt/format.h>

#include <algorithm>

#include "core/read_bounds.h"
#include "core/text_file.h"
#include "output/folder_tree.h"
#include "output/output_writer.h"
#include "overlay/embedded_auth.h"
#include "overlay/embedded_auth_guard.h"

namespace mivora::overlay {

namespace fs = std::filesystem;

namespace {

// A relative path as one "/"-separated text without empty or "." components, so that
// "js\kvq_auth.js" and "./js/kvq_auth.js" name the overlay's script as well.
std::string normalised(std::string_view relative) {
  std::string out;
  for (std::string_view part : path_components(relative)) {
    if (!out.empty()) out += '/';
    out.append(part);
  }
  return out;
}

bool is_file_on_the_way(const OutputError& error) {
  const std::error_code* cause = error.cause();
  return cause != nullptr && *cause == std::errc::not_a_directory;
}

}  // namespace

bool embedded_auth_enabled(const JsonValue& payload) {
  const JsonValue* marker = payload.get(EMBEDDED_AUTH_KEY);
  if (marker == nullptr || !marker->is_object()) return false;
  const JsonValue* enabled = marker->get("enabled");
  return enabled != nullptr && enabled->is_bool() && enabled->as_bool();
}

Expected<std::vector<AuthArtifactSnapshot>, std::string> snapshot_auth_artifacts(const fs::path& output_dir) {
  std::vector<AuthArtifactSnapshot> snapshot;
  for (std::string_view name : AUTH_ARTIFACT_FILES) {
    // Only regular files: reading a named pipe would wait forever, and a link is not the
    // project's own file.
    auto kind = output_entry_kind(output_dir, name);
    // A file where its folder goes (a file "js") leaves no room for the overlay file: it is
    // not there, and what the run then writes there fails on its own.
    if (!kind && !is_file_on_the_way(kind.error())) return unexpected(kind.error().message());
    if (!kind || *kind != EntryKind::Regular) continue;
    fs::path path = output_dir / name;
    auto bytes = read_regular_file(path, kMaxProjectPageBytes);
    if (!bytes) return unexpected(fmt::format("failed to read '{}': {}", display_path(path), bytes.error().message));
    snapshot.push_back({std::string(name), std::move(path), std::move(*bytes)});
  }
  return snapshot;
}

std::vector<std::string> missing_auth_artifacts(const std::vector<AuthArtifactSnapshot>& snapshot) {
  std::vector<std::string> missing;
  for (std::string_view name : AUTH_ARTIFACT_FILES) {
    const bool saved = std::any_of(snapshot.begin(), snapshot.end(),
                                   [&](const AuthArtifactSnapshot& file) { return file.name == name; });
    if (!saved) missing.emplace_back(name);
  }
  return missing;
}

bool is_generated_page(std::string_view relative) {
  if (!has_html_extension(relative)) return false;
  const std::size_t slash = relative.find_last_of("/\\");
  return !is_overlay_page_name(slash == std::string_view::npos ? relative : relative.substr(slash + 1));
}

WriteRule overlay_write_rule(const std::vector<AuthArtifactSnapshot>& snapshot) {
  std::vector<std::string> kept;
  for (const AuthArtifactSnapshot& saved : snapshot) kept.push_back(saved.name);
  return [kept = std::move(kept)](std::string_view relative, std::string_view bytes) -> RuledWrite {
    RuledWrite ruled;
    if (!kept.empty()) {
      const std::string name = normalised(relative);
      for (const std::string& k : kept) {
        if (k == name) {
          ruled.keep_existing = true;
          return ruled;
        }
      }
    }
    if (is_generated_page(relative)) ruled.replacement = inject_auth_guard(bytes);
    return ruled;
  };
}

}  // namespace mivora::overlay
