#include "cli/overlay_keeping.h"

#include "output/written_paths.h"
#include "overlay/auth_keep.h"

namespace mivora::cli {

namespace {

Expected<Unit, CommandError> put_overlay_back(const std::vector<overlay::AuthArtifactSnapshot>& snapshot,
                                              const std::filesystem::path& output_dir,
                                              const std::vector<std::string>& written) {
  if (auto restored = overlay::restore_auth_artifacts(snapshot); !restored) return restored;
  return overlay::guard_generated_pages(output_dir, written);
}

}  // namespace

Expected<GenerateResult, CommandError> generate_keeping_overlay(const JsonValue& payload,
                                                                const std::filesystem::path& output_dir,
                                                                std::optional<CommandError>& cleanup_error,
                                                                const Generation& generation) {
  if (!overlay::embedded_auth_enabled(payload)) return generation();

  const std::vector<overlay::AuthArtifactSnapshot> snapshot = overlay::snapshot_auth_artifacts(output_dir);
  WrittenPathRecorder recorder(output_dir);
  auto outcome = generation();
  if (!outcome) {
    if (auto kept = put_overlay_back(snapshot, output_dir, recorder.paths()); !kept) {
      cleanup_error = std::move(kept).error();
    }
    return outcome;
  }
  if (auto kept = put_overlay_back(snapshot, output_dir, outcome->files_written); !kept) {
    return unexpected(std::move(kept).error());
  }
  return outcome;
}

}  // namespace mivora::cli
