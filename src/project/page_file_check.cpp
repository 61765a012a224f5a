/*
 * Gathers the reserved file names (the plugin's own files plus every overlay file) and has the
 * validator report each page whose files would take one of them.
 */
#include "project/page_file_check.h"

#include "overlay/embedded_auth.h"
#include "validator/payload_validator.h"

namespace mivora::project {

std::vector<std::string> page_file_collisions(const JsonValue& payload, const Plugin* plugin) {
  PathList files = plugin != nullptr ? plugin->own_files() : PathList{};
  for (std::string_view overlay_file : overlay::AUTH_ARTIFACT_FILES) files.emplace_back(overlay_file);
  return validate_page_file_names(payload, files);
}

}  // namespace mivora::project
