#include "overlay/plugin_login.h"

#include <fmt/format.h>

#include <filesystem>

#include "core/read_bounds.h"
#include "core/text_file.h"
#include "core/unicode_text.h"
#include "json/json_reader.h"
#include "overlay/embedded_auth.h"

namespace mivora::overlay {

namespace {

namespace fs = std::filesystem;

// What shows that the project signs in by itself, as the message names it; "" for nothing.
std::string plugin_login_evidence(std::string_view frontend_path, std::string_view project) {
  if (auto config = find_app_config(frontend_path, project)) {
    // A file that cannot be read is reported by the marker step, which reads it again.
    if (auto text = read_regular_utf8_file(*config, kMaxJsonDocumentBytes)) {
      auto parsed = parse_json(*text);
      if (parsed && parsed->get("auth") != nullptr) {
        return fmt::format("{} has a top-level 'auth'", display_path(*config));
      }
    }
  }
  const fs::path script = auth_target_dir(frontend_path, project) / "js" / "auth.js";
  if (regular_file_exists(script)) return fmt::format("{} exists", display_path(script));
  return "";
}

}  // namespace

std::optional<std::string> plugin_login_refusal(std::string_view frontend_path, std::string_view project) {
  const std::string evidence = plugin_login_evidence(frontend_path, project);
  if (evidence.empty()) return std::nullopt;
  return fmt::format(
      "project '{}' already signs in through the plugin's own login ({}); the login overlay is not installed, as the "
      "two login pages would send visitors back and forth between them",
      lossy_utf8(project), evidence);
}

}  // namespace mivora::overlay
