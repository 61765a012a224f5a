#include "project/overlay_keeping.h"

namespace mivora::project {

Expected<Unit, OutputError> put_overlay_back(const std::vector<overlay::AuthArtifactSnapshot>& snapshot,
                                             const std::filesystem::path& output_dir,
                                             const std::vector<std::string>& written) {
  if (auto restored = overlay::restore_auth_artifacts(snapshot); !restored) return restored;
  return overlay::guard_generated_pages(output_dir, written);
}

}  // namespace mivora::project
