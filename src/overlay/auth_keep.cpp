#include "overlay/auth_keep.h"

#include "core/text_file.h"
#include "output/file_io.h"
#include "overlay/embedded_auth.h"
#include "overlay/embedded_auth_guard.h"

namespace mivora::overlay {

namespace fs = std::filesystem;

bool embedded_auth_enabled(const JsonValue& payload) {
  const JsonValue* marker = payload.get(EMBEDDED_AUTH_KEY);
  if (marker == nullptr || !marker->is_object()) return false;
  const JsonValue* enabled = marker->get("enabled");
  return enabled != nullptr && enabled->is_bool() && enabled->as_bool();
}

std::vector<AuthArtifactSnapshot> snapshot_auth_artifacts(const fs::path& output_dir) {
  std::vector<AuthArtifactSnapshot> snapshot;
  for (std::string_view name : AUTH_ARTIFACT_FILES) {
    fs::path path = output_dir / name;
    auto bytes = read_file_bytes(path);
    if (bytes) snapshot.push_back({std::move(path), std::move(*bytes)});
  }
  return snapshot;
}

Expected<Unit, OutputError> restore_auth_artifacts(const std::vector<AuthArtifactSnapshot>& snapshot) {
  for (const AuthArtifactSnapshot& saved : snapshot) {
    if (std::error_code failed = write_whole_file(saved.path, saved.bytes)) {
      return unexpected(OutputError::io(saved.path, failed));
    }
  }
  return Unit{};
}

bool is_generated_page(std::string_view relative) {
  if (!has_html_extension(relative)) return false;
  const std::size_t slash = relative.find_last_of("/\\");
  return !is_overlay_page_name(slash == std::string_view::npos ? relative : relative.substr(slash + 1));
}

Expected<Unit, OutputError> guard_generated_pages(const fs::path& output_dir, const std::vector<std::string>& written) {
  for (const std::string& relative : written) {
    if (!is_generated_page(relative)) continue;
    const fs::path page = output_dir / relative;
    auto text = read_utf8_file(page);
    if (!text) continue;
    auto guarded = inject_auth_guard(*text);
    if (!guarded) continue;
    if (std::error_code failed = write_whole_file(page, *guarded)) return unexpected(OutputError::io(page, failed));
  }
  return Unit{};
}

}  // namespace mivora::overlay
